// The scene pass of the GL backend: one camera at a time.
//
// A software rasteriser runs its vertex stage and sets up every triangle on the calling thread
// alone, while its own threads shade pixels. So this thread is kept for what only it can do:
// skinned bodies are posed and small static meshes batched on the job pool (gl_scene_posed.cpp),
// and the scenery is flushed to the rasteriser before the bodies are set up.
#include "engine/render/gl_scene_pass_private.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::detail {
bool CoversTarget(const Camera& cam, Vec2 target) {
    Rect px = cam.pixelRect();
    return px.x <= 0 && px.y <= 0 && px.width >= target.x && px.height >= target.y;
}

GlScenePass::~GlScenePass() {
    jobs_.Wait();
    for (SkinSlot& slot : skins_) DeleteBuffers(slot.vao, slot.vbo, slot.ibo);
    for (BatchSlot& slot : batches_) DeleteBuffers(slot.vao, slot.vbo, slot.ibo);
}

void GlScenePass::DrawCamera(Scene& scene, Camera& cam, Vec2 drawable, const Light* light) {
    light_ = light;
    Vec2 targetSize = drawable;
    if (cam.targetTexture) {
        if (!uploads_.EnsureTarget(*cam.targetTexture)) return;
        glBindFramebuffer(GL_FRAMEBUFFER, cam.targetTexture->gpuFramebuffer);
        targetSize = Vec2(cam.targetTexture->width(), cam.targetTexture->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, state_.screen);
    }
    Rect px = cam.pixelRect();
    GLint x = GLint(px.x), y = GLint(px.y);
    GLsizei w = GLsizei(px.width), h = GLsizei(px.height);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // A clear of the whole target needs no scissor, and runs as a fast clear.
    if (!CoversTarget(cam, targetSize)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        const Vec4& bg = cam.backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, bg.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const Mat4 view = cam.worldToCameraMatrix();
    const Mat4 viewProj = cam.projectionMatrix() * view;
    const Vec3 camPos = cam.transform()->position();
    ++passStamp_;
    viewProj_ = viewProj;
    view_ = view;
    cullView_ = {viewProj, camPos, Vec4(px.x, px.y, px.width, px.height), Vec4(0)};
    // Only part of the view can be seen: everything is culled to it and scissored.
    const std::optional<Rect> shown = VisiblePart(cam, px);
    if (shown) {
        if (shown->width <= 0 || shown->height <= 0) return;  // nothing of it shows
        cullView_.drawn = Vec4(shown->x, shown->y, shown->width, shown->height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(shown->x), GLint(shown->y), GLsizei(shown->width),
                  GLsizei(shown->height));
    }
    Gather(scene, cam, camPos);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // left-handed: front faces wind clockwise on screen
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Skinned bodies come last among the opaque draws. The rasteriser's threads start on
    // the scenery (and the clear) as soon as it is flushed, while this thread waits for the
    // pool and sets up the bodies' triangles.
    bool flushed = false;
    for (const DrawItem& d : opaque_) {
        if (d.skin >= 0 && !flushed) {
            glFlush();
            flushed = true;
        }
        Draw(d);
    }
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& d : transparent_) Draw(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    jobs_.Wait();  // the next pass reuses the slots
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

std::optional<Rect> VisiblePart(const Camera& cam, const Rect& viewport) {
    const Rect& v = cam.visibleRect;
    if (v.width <= 0 || v.height <= 0) return std::nullopt;
    // Whole pixels: those the rectangle touches, inside the viewport.
    const float x0 = std::max(viewport.x, std::floor(v.x));
    const float y0 = std::max(viewport.y, std::floor(v.y));
    const float x1 = std::min(viewport.x + viewport.width, std::ceil(v.x + v.width));
    const float y1 = std::min(viewport.y + viewport.height, std::ceil(v.y + v.height));
    if (x0 <= viewport.x && y0 <= viewport.y && x1 >= viewport.x + viewport.width &&
        y1 >= viewport.y + viewport.height)
        return std::nullopt;  // all of it
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The six planes of the view volume (inside: dot(n, p) + d >= 0), from the clip matrix.
void GlScenePass::ExtractFrustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) frustum_[i] = planes[i] / glm::length(Vec3(planes[i]));
}
bool GlScenePass::SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : frustum_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

namespace {

// Whether two skinned renderers pose their vertices with the same matrices: the same bones with
// the same bind poses, and the same placement for the vertices of missing bones.
bool SameSkeleton(const SkinnedMeshRenderer& a, const SkinnedMeshRenderer& b) {
    if (a.bones().size() != b.bones().size()) return false;
    for (size_t i = 0; i < a.bones().size(); ++i)
        if (a.bones()[i].Get() != b.bones()[i].Get()) return false;
    return a.bindPoses() == b.bindPoses() &&
           a.transform()->localToWorldMatrix() == b.transform()->localToWorldMatrix();
}

}  // namespace

// The parts of one figure (body, legs, face, hair...) share a skeleton and come one after the
// other: their matrices are computed once, for the first of them.
const std::vector<Mat4>& GlScenePass::Palette(const SkinnedMeshRenderer& r) {
    if (paletteUsed_ > 0 && paletteOwner_ && SameSkeleton(*paletteOwner_, r))
        return palettes_[paletteUsed_ - 1];
    if (paletteUsed_ == palettes_.size()) palettes_.emplace_back();
    std::vector<Mat4>& out = palettes_[paletteUsed_++];
    r.ComputeSkinningMatrices(out);
    paletteOwner_ = &r;
    return out;
}

void GlScenePass::Gather(Scene& scene, Camera& cam, const Vec3& camPos) {
    opaque_.clear();
    transparent_.clear();
    skinUsed_ = 0;
    paletteUsed_ = 0;
    paletteOwner_ = nullptr;
    Mat4 cull = viewProj_;
    if (cullView_.drawn.z > 0) {
        // Clip space of the drawn part alone: its edges become the frustum's sides.
        const Vec4& vp = cullView_.viewport;
        const Vec4& d = cullView_.drawn;
        const float x0 = (d.x - vp.x) / vp.z * 2 - 1, x1 = (d.x + d.z - vp.x) / vp.z * 2 - 1;
        const float y0 = (d.y - vp.y) / vp.w * 2 - 1, y1 = (d.y + d.w - vp.y) / vp.w * 2 - 1;
        Mat4 narrow(1.0f);
        narrow[0][0] = 2 / (x1 - x0);
        narrow[3][0] = -(x0 + x1) / (x1 - x0);
        narrow[1][1] = 2 / (y1 - y0);
        narrow[3][1] = -(y0 + y1) / (y1 - y0);
        cull = narrow * viewProj_;
    }
    ExtractFrustum(cull);
    for (MeshRenderer* r : MeshRenderer::All()) {
        GameObject* go = r->gameObject();
        if (go->scene() != &scene || !(cam.cullingMask & (1u << (go->layer() & 31)))) continue;
        Mesh* mesh = r->mesh().get();
        if (!mesh) continue;
        const MeshGpu* gpu = uploads_.Upload(*mesh);
        if (!gpu) continue;
        int skin = -1;
        const bool skinned = r->skinned() && gpu->skinned;
        Vec3 centre;
        float radius;
        if (skinned) {
            if (skinUsed_ == skins_.size()) skins_.emplace_back();
            auto* smr = static_cast<const SkinnedMeshRenderer*>(r);
            const std::vector<Mat4>& bones = Palette(*smr);
            skins_[skinUsed_].bones = bones.data();
            // Bones may carry the body anywhere (rag dolls): bound the mesh as each bone
            // places it.
            const size_t used = std::clamp<size_t>(smr->bones().size(), 1, bones.size());
            Vec3 sum(0);
            for (size_t i = 0; i < used; ++i) sum += Vec3(bones[i] * Vec4(gpu->centre, 1));
            centre = sum / float(used);
            float spread = 0;
            for (size_t i = 0; i < used; ++i)
                spread =
                    std::max(spread, glm::distance(centre, Vec3(bones[i] * Vec4(gpu->centre, 1))));
            radius = spread + gpu->radius;
        } else {
            const Mat4& m = r->transform()->localToWorldMatrix();
            centre = Vec3(m * Vec4(gpu->centre, 1));
            const float scale = std::max(
                {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
            radius = gpu->radius * scale;
        }
        if (!SphereVisible(centre, radius)) continue;
        const auto& mats = r->sharedMaterials();
        const int subs = mesh->subMeshCount();
        uint32_t vao = gpu->vao;
        if (skinned) {
            skin = int(skinUsed_++);
            SkinSlot& slot = skins_[size_t(skin)];
            slot.mesh = mesh;
            slot.normals = gpu->normals();
            slot.singleBone = gpu->singleBone;
            // Normals are posed only for materials that light with them.
            slot.withNormals = false;
            for (int i = 0; i < subs && i < int(mats.size()); ++i)
                if (const Material* m = mats[size_t(i)].get())
                    slot.withNormals |= m->shader == ShaderKind::Lit && !m->flatShading;
            slot.posed.resize(mesh->positions.size() * (slot.withNormals ? 2 : 1));
            slot.indices.resize(mesh->indices.size());
            slot.ranges.resize(size_t(subs));
            slot.cull.assign(size_t(subs), 0);
            for (int i = 0; i < subs && i < int(mats.size()); ++i)
                if (const Material* m = mats[size_t(i)].get())
                    slot.cull[size_t(i)] = m->cullBackFaces;
            slot.window.resize(mesh->positions.size());
            CreateBuffers(slot.vao, slot.vbo, slot.ibo);
            vao = slot.vao;
            WireSkin(slot, gpu->vbo, gpu->buffersId);
            state_.vao = 0;
        }
        const Vec3 dv = centre - camPos;
        const float dist2 = glm::dot(dv, dv);
        for (int i = 0; i < subs && i < int(mats.size()); ++i) {
            const Material* m = mats[size_t(i)].get();
            if (!m) continue;
            DrawItem d{r,     vao,
                       m,     mesh->subMesh(i),
                       i,     GlMeshPrograms::Key(*m, skinned),
                       skin,  -1,
                       dist2, uint32_t(opaque_.size() + transparent_.size())};
            (m->transparent ? transparent_ : opaque_).push_back(d);
        }
    }
    // Opaque: near to far whatever the program, so that hidden surfaces fail the depth test
    // before their (costly) shading: a software rasteriser pays for every shaded pixel and
    // little for a program change. Skinned bodies come last: the pool poses them while the
    // rest is drawn.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if ((a.skin >= 0) != (b.skin >= 0)) return b.skin >= 0;
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    // Transparent: back to front; equal distances keep enable order so that overlapping
    // planes do not flicker.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    GatherBatches();
    if (skinUsed_ > 0) StartSkins();
}

void GlScenePass::SetPassUniforms(MeshProgram& p) {
    if (p.stamp == passStamp_) return;
    p.stamp = passStamp_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, &view_[0][0]);
    Vec3 dir(0, -1, 0), colour(0);
    if (light_) {
        dir = light_->direction();
        colour = Vec3(light_->color) * light_->intensity;
    }
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, colour.x, colour.y, colour.z);
    const Vec4& amb = RenderSettings::ambientLight;
    glUniform3f(p.ambient, amb.x, amb.y, amb.z);
    const Vec4& fc = RenderSettings::fogColor;
    glUniform4f(p.fogColor, fc.x, fc.y, fc.z, fc.w);
    const float start = RenderSettings::fogStartDistance, end = RenderSettings::fogEndDistance;
    glUniform3f(p.fog, start, end, 1.0f / std::max(end - start, 0.0001f));
}

void GlScenePass::Draw(const DrawItem& d) {
    const Material& m = *d.material;
    Vec4 colour = m.color;
    int key = d.program;
    constexpr int kFlatLit = GlMeshPrograms::kLit | GlMeshPrograms::kFlat;
    if ((key & kFlatLit) == kFlatLit && d.skin < 0 && d.batch < 0) {
        // A flat-shaded plane is lit alike all over: lit here once, drawn unlit.
        const MeshGpu& gpu = uploads_.Slot(d.renderer->mesh()->gpuSlot);
        if (gpu.planar) {
            const Mat4& model = d.renderer->transform()->localToWorldMatrix();
            Vec3 n = glm::normalize(NormalMatrix(model) * gpu.planeNormal);
            if (glm::dot(n, cullView_.eye - Vec3(model * Vec4(gpu.planePoint, 1))) < 0) n = -n;
            Vec3 dir(0, -1, 0), light(0);
            if (light_) {
                dir = light_->direction();
                light = Vec3(light_->color) * light_->intensity;
            }
            const Vec3 lit = Vec3(RenderSettings::ambientLight) +
                             light * std::max(glm::dot(n, -dir), 0.0f);
            colour = Vec4(Vec3(colour) * lit, colour.w);
            key &= ~kFlatLit;
        } else if (gpu.faceNormals && m.cullBackFaces) {
            // Only front faces show, each lit by its own normal: lit per triangle.
            key = (key & ~kFlatLit) | GlMeshPrograms::kFace;
        }
    }
    MeshProgram* program = programs_.Get(key);
    if (!program) return;
    MeshProgram& p = *program;
    state_.UseProgram(p.id);
    SetPassUniforms(p);
    SubMesh sub = d.sub;
    if (d.skin >= 0) {
        EnsureSkin(size_t(d.skin));  // posed vertices are in world space: no model matrix
        sub = skins_[size_t(d.skin)].ranges[size_t(d.subIndex)];
        if (sub.indexCount == 0) return;  // it all faces away
    } else if (d.batch >= 0) {
        sub = {0, batches_[size_t(d.batch)].indexCount};  // placed in world space
        if (sub.indexCount == 0) return;
    } else {
        const Mat4& model = d.renderer->transform()->localToWorldMatrix();
        Mat3 nm = NormalMatrix(model);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &nm[0][0]);
    }
    glUniform4f(p.color, colour.x, colour.y, colour.z, colour.w);
    if (key & GlMeshPrograms::kTex) {
        glUniform4f(p.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        bool flip = false;
        uploads_.BindTexture(m.mainTexture.get(), flip);
        glUniform1f(p.flipV, flip ? 1.0f : 0.0f);
    }
    if (m.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    state_.BindVertexArray(d.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(sub.firstIndex) * sizeof(uint32_t)));
    state_.CountDraw(sub.indexCount);
}

}  // namespace engine::detail

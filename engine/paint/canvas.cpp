// The CPU side of painting: texel surface points, dabs, undo states and ray casts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/paint/paint.h"

namespace engine {
namespace {

uint32_t ReadPixel(const std::vector<uint8_t>& px, uint32_t i) {
    uint32_t v;
    std::memcpy(&v, px.data() + size_t(i) * 4, 4);
    return v;
}

void WritePixel(std::vector<uint8_t>& px, uint32_t i, uint32_t v) {
    std::memcpy(px.data() + size_t(i) * 4, &v, 4);
}

uint32_t PackBytes(const uint8_t c[4]) {
    uint32_t v;
    std::memcpy(&v, c, 4);
    return v;
}

float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// ---- Surface texels ----

std::shared_ptr<const SurfaceTexels> SurfaceTexels::Build(const Mesh& mesh, int width, int height,
                                                          int bleed) {
    if (width <= 0 || height <= 0 || mesh.indices.empty() || !mesh.Validate().empty() ||
        mesh.uvs.size() != mesh.positions.size())
        return nullptr;
    const size_t count = size_t(width) * size_t(height);
    std::vector<int32_t> owner(count, -1);  // index into `positions`
    std::vector<Vec3> positions;
    const Vec2 size{float(width), float(height)};

    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // Texel (x, y) has its centre at uv ((x + 0.5) / width, (y + 0.5) / height).
        const Vec2 a = mesh.uvs[i0] * size, b = mesh.uvs[i1] * size, c = mesh.uvs[i2] * size;
        const float area = Cross2(b - a, c - a);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        const float eps = -1e-5f;  // texel centres on a shared edge belong to both triangles
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                // Barycentric weights from signed sub-areas, whatever the winding.
                float w0 = Cross2(c - b, p - b) / area;
                float w1 = Cross2(a - c, p - c) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < eps || w1 < eps || w2 < eps) continue;
                int32_t& o = owner[size_t(y) * size_t(width) + size_t(x)];
                if (o >= 0) continue;
                o = int32_t(positions.size());
                positions.push_back(mesh.positions[i0] * w0 + mesh.positions[i1] * w1 +
                                    mesh.positions[i2] * w2);
            }
    }

    // Bleed: texels just outside an island take their neighbour's point, so that filtering and
    // mipmaps at the island's edge blend with paint rather than with the blank.
    for (int pass = 0; pass < bleed; ++pass) {
        std::vector<int32_t> next = owner;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t i = size_t(y) * size_t(width) + size_t(x);
                if (owner[i] >= 0) continue;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
                    int32_t o = owner[size_t(ny[k]) * size_t(width) + size_t(nx[k])];
                    if (o < 0) continue;
                    next[i] = int32_t(positions.size());
                    positions.push_back(positions[size_t(o)]);
                    break;
                }
            }
        owner.swap(next);
    }

    auto out = std::make_shared<SurfaceTexels>();
    out->width = width;
    out->height = height;
    for (size_t i = 0; i < count; ++i) {
        if (owner[i] < 0) continue;
        out->texel.push_back(uint32_t(i));
        out->position.push_back(positions[size_t(owner[i])]);
    }
    return out;
}

std::shared_ptr<const SurfaceTexels> SurfaceTexels::Cached(const Mesh& mesh, int width,
                                                           int height) {
    using Key = std::tuple<const Mesh*, uint64_t, int, int>;
    static std::mutex mutex;
    static std::map<Key, std::weak_ptr<const SurfaceTexels>> cache;
    std::lock_guard lock(mutex);
    std::erase_if(cache, [](const auto& kv) { return kv.second.expired(); });
    Key key{&mesh, mesh.version(), width, height};
    if (auto it = cache.find(key); it != cache.end())
        if (auto hit = it->second.lock()) return hit;
    auto built = Build(mesh, width, height);
    if (built) cache[key] = built;
    return built;
}

// ---- Canvas ----

PaintCanvas::PaintCanvas(std::shared_ptr<const Mesh> mesh, const Texture& blank)
    : mesh_(std::move(mesh)), blank_(blank), canvas_(std::make_shared<Texture>(blank)) {
    if (mesh_) surface_ = SurfaceTexels::Cached(*mesh_, blank_.width(), blank_.height());
    if (mesh_ && !surface_)
        Log::Warning("paint: mesh '", mesh_->name,
                     "' cannot be painted (it needs one texture coordinate per vertex and valid "
                     "triangles)");
    canvas_->MarkDirty();
}

size_t PaintCanvas::texelCount() const {
    return size_t(blank_.width()) * size_t(blank_.height());
}

void PaintCanvas::SetLocalToWorld(const Mat4& m) {
    if (m == localToWorld_) return;
    localToWorld_ = m;
    worldDirty_ = true;
}

void PaintCanvas::EnsureWorld() const {
    if (!worldDirty_) return;
    worldDirty_ = false;
    worldToLocal_ = glm::inverse(localToWorld_);
    bounds_ = {};
    if (!mesh_) return;
    for (size_t i = 0; i < mesh_->positions.size(); ++i) {
        const Vec3 p(localToWorld_ * Vec4(mesh_->positions[i], 1));
        bounds_.min = i ? glm::min(bounds_.min, p) : p;
        bounds_.max = i ? glm::max(bounds_.max, p) : p;
    }
    if (!surface_) return;

    // A uniform grid over the bounds, about 48 cells along the longest side; texels sorted into
    // their cells (counting sort) so a dab visits only the cells its sphere overlaps.
    Vec3 extent = bounds_.max - bounds_.min;
    float longest = std::max({extent.x, extent.y, extent.z});
    cellSize_ = std::max(longest / 48.0f, 1e-4f);
    gridMin_ = bounds_.min;
    for (int a = 0; a < 3; ++a) dims_[a] = std::clamp(int(extent[a] / cellSize_) + 1, 1, 64);
    auto cellOf = [&](const Vec3& p) {
        int c[3];
        for (int a = 0; a < 3; ++a)
            c[a] = std::clamp(int((p[a] - gridMin_[a]) / cellSize_), 0, dims_[a] - 1);
        return uint32_t((c[2] * dims_[1] + c[1]) * dims_[0] + c[0]);
    };
    const size_t cells = size_t(dims_[0]) * size_t(dims_[1]) * size_t(dims_[2]);
    cellStart_.assign(cells + 1, 0);
    // Texel points are placed in the world as they are visited, not kept: a copy would cost
    // 12 bytes a texel for as long as the canvas lives.
    const size_t texels = surface_->position.size();
    std::vector<uint32_t> cellIndex(texels);
    for (size_t k = 0; k < texels; ++k) {
        cellIndex[k] = cellOf(TexelWorld(k));
        ++cellStart_[cellIndex[k] + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellTexels_.assign(texels, 0);
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t k = 0; k < texels; ++k) cellTexels_[fill[cellIndex[k]]++] = uint32_t(k);
}

Bounds PaintCanvas::worldBounds() const {
    EnsureWorld();
    return bounds_;
}

void PaintCanvas::BeginStroke() {
    if (inStroke_) return;
    inStroke_ = true;
    current_ = {};
    if (++strokeId_ == 0) {  // wrapped: forget every old mark
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        strokeId_ = 1;
    }
}

void PaintCanvas::EndStroke() {
    if (!inStroke_) return;
    inStroke_ = false;
    FinishState();
}

void PaintCanvas::FinishState() {
    if (current_.texel.empty()) return;
    undo_.push_back(std::move(current_));
    current_ = {};
    // Too many states: fold the second-oldest into the oldest. The oldest keeps its "before"
    // values, so UndoAll still returns to the canvas as it was before the first state.
    while (undo_.size() > std::max<size_t>(maxUndoStates, 1) && undo_.size() >= 2) {
        std::vector<uint8_t> seen(texelCount(), 0);
        UndoState& first = undo_[0];
        for (uint32_t t : first.texel) seen[t] = 1;
        for (size_t i = 0; i < undo_[1].texel.size(); ++i)
            if (!seen[undo_[1].texel[i]]) {
                first.texel.push_back(undo_[1].texel[i]);
                first.before.push_back(undo_[1].before[i]);
            }
        undo_.erase(undo_.begin() + 1);
    }
}

void PaintCanvas::Write(uint32_t texel, uint32_t rgba) {
    auto& px = canvas_->mutablePixels();
    if (stamp_.empty()) stamp_.assign(texelCount(), 0);  // at the first write
    if (stamp_[texel] != strokeId_) {
        stamp_[texel] = strokeId_;
        current_.texel.push_back(texel);
        current_.before.push_back(ReadPixel(px, texel));
    }
    WritePixel(px, texel, rgba);
}

int PaintCanvas::Dab(const PaintBrush& brush, const Vec3& center) {
    const float r = brush.radius;
    if (!surface_ || !(r > 0) || !std::isfinite(r) || !std::isfinite(center.x) ||
        !std::isfinite(center.y) || !std::isfinite(center.z))
        return 0;
    EnsureWorld();
    for (int a = 0; a < 3; ++a)
        if (center[a] + r < bounds_.min[a] || center[a] - r > bounds_.max[a]) return 0;

    const bool implicitStroke = !inStroke_;
    if (implicitStroke) BeginStroke();
    const float hardness = std::clamp(brush.hardness, 0.0f, 1.0f);
    const float inner = r * hardness;
    const float strength = brush.erase ? 1.0f : std::clamp(brush.color.w, 0.0f, 1.0f);
    uint8_t paint[4] = {uint8_t(std::clamp(brush.color.x, 0.0f, 1.0f) * 255 + 0.5f),
                        uint8_t(std::clamp(brush.color.y, 0.0f, 1.0f) * 255 + 0.5f),
                        uint8_t(std::clamp(brush.color.z, 0.0f, 1.0f) * 255 + 0.5f), 255};
    const auto& blankPx = blank_.pixels();
    auto& px = canvas_->mutablePixels();

    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::clamp(int((center[a] - r - gridMin_[a]) / cellSize_), 0, dims_[a] - 1);
        hi[a] = std::clamp(int((center[a] + r - gridMin_[a]) / cellSize_), 0, dims_[a] - 1);
    }
    int changed = 0;
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                uint32_t cell = uint32_t((z * dims_[1] + y) * dims_[0] + x);
                for (uint32_t j = cellStart_[cell]; j < cellStart_[cell + 1]; ++j) {
                    uint32_t k = cellTexels_[j];
                    Vec3 d = TexelWorld(k) - center;
                    float d2 = glm::dot(d, d);
                    if (d2 >= r * r) continue;
                    float s = strength;
                    float dist = std::sqrt(d2);
                    if (dist > inner) {
                        float t = (dist - inner) / std::max(r - inner, 1e-6f);
                        s *= 1 - t * t * (3 - 2 * t);  // smooth fall-off to the rim
                    }
                    if (s <= 0) continue;
                    uint32_t texel = surface_->texel[k];
                    const uint8_t* target = brush.erase ? &blankPx[size_t(texel) * 4] : paint;
                    const uint8_t* old = &px[size_t(texel) * 4];
                    uint8_t out[4];
                    for (int c = 0; c < 4; ++c)
                        out[c] = uint8_t(
                            std::lround(float(old[c]) + (float(target[c]) - float(old[c])) * s));
                    uint32_t v = PackBytes(out);
                    if (v == ReadPixel(px, texel)) continue;
                    Write(texel, v);
                    ++changed;
                }
            }
    if (changed) canvas_->MarkDirty();
    if (implicitStroke) EndStroke();
    return changed;
}

int PaintCanvas::Line(const PaintBrush& brush, const Vec3& from, const Vec3& to) {
    float length = glm::length(to - from);
    float step = std::max(brush.radius / 3.0f, 1e-4f);
    int n = std::clamp(int(std::ceil(length / step)), 1, 1000);
    const bool implicitStroke = !inStroke_;
    if (implicitStroke) BeginStroke();
    int changed = 0;
    for (int i = 1; i <= n; ++i) changed += Dab(brush, glm::mix(from, to, float(i) / float(n)));
    if (implicitStroke) EndStroke();
    return changed;
}

void PaintCanvas::Clear() {
    const bool wasInStroke = inStroke_;
    EndStroke();
    // A canvas never written still reads from the blank's own source: it is blank already.
    if (canvas_->rereadable()) {
        if (wasInStroke) BeginStroke();
        return;
    }
    BeginStroke();
    const auto& blankPx = blank_.pixels();
    const auto& px = canvas_->pixels();
    const uint32_t count = uint32_t(texelCount());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t b = ReadPixel(blankPx, i);
        if (ReadPixel(px, i) != b) Write(i, b);
    }
    EndStroke();
    canvas_->MarkDirty();
    if (wasInStroke) BeginStroke();
}

void PaintCanvas::ClearUndoStates() {
    undo_.clear();
    current_ = {};
    if (inStroke_) {  // later writes of this stroke start a fresh state
        inStroke_ = false;
        BeginStroke();
    }
}

void PaintCanvas::Restore(const UndoState& state) {
    auto& px = canvas_->mutablePixels();
    for (size_t i = 0; i < state.texel.size(); ++i) WritePixel(px, state.texel[i], state.before[i]);
}

bool PaintCanvas::Undo() {
    EndStroke();
    if (undo_.empty()) return false;
    Restore(undo_.back());
    undo_.pop_back();
    canvas_->MarkDirty();
    return true;
}

void PaintCanvas::UndoAll() {
    EndStroke();
    if (undo_.empty()) return;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) Restore(*it);
    undo_.clear();
    canvas_->MarkDirty();
}

bool PaintCanvas::Raycast(const Ray& ray, PaintHit& hit, float maxDistance) const {
    if (!mesh_) return false;
    EnsureWorld();
    // In the mesh's own space, where its coordinates stay small wherever it is placed: world
    // copies far from the origin lose the last bits that make two triangles meet along their
    // shared edge, and a ray along it would slip through. An affine map keeps the ray's
    // parameter, so distances along the world ray come out as they are.
    const Vec3 origin(worldToLocal_ * Vec4(ray.origin, 1));
    const Vec3 direction(worldToLocal_ * Vec4(ray.direction, 0));
    // A point this close to an edge (as a fraction of the triangle) counts as on it, so a ray
    // along a shared edge meets at least one of the two triangles.
    constexpr float kOnEdge = 1e-5f;
    const auto& pos = mesh_->positions;
    const auto& idx = mesh_->indices;
    bool found = false;
    float best = maxDistance;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Möller–Trumbore, both faces.
        const Vec3& a = pos[idx[t]];
        const Vec3 e1 = pos[idx[t + 1]] - a, e2 = pos[idx[t + 2]] - a;
        const Vec3 p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Vec3 s = origin - a;
        const float u = glm::dot(s, p) * inv;
        if (u < -kOnEdge || u > 1 + kOnEdge) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) * inv;
        if (v < -kOnEdge || u + v > 1 + kOnEdge) continue;
        const float d = glm::dot(e2, q) * inv;
        if (d <= 0 || d >= best) continue;
        best = d;
        found = true;
        hit.distance = d;
        hit.point = ray.origin + ray.direction * d;
        hit.triangle = int(t / 3);
        if (mesh_->uvs.size() == mesh_->positions.size())
            hit.uv = mesh_->uvs[idx[t]] * (1 - u - v) + mesh_->uvs[idx[t + 1]] * u +
                     mesh_->uvs[idx[t + 2]] * v;
    }
    return found;
}

}  // namespace engine

/*
 * Collects UI geometry into shared vertex and index arrays, split into commands that each cover
 * one run of indices. Quads become triangles, and triangles are appended under the command
 * CommandFor picks. A new command starts only when the texture or the clip state changes, so
 * submission order is kept.
 */
#include "engine/render/ui_draw.h"

#include <algorithm>

namespace engine {

uint32_t PackRgba(const Vec4& c) {
    // Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, or 0x80.
    auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (b(c.x) << 24) | (b(c.y) << 16) | (b(c.z) << 8) | b(c.w);
}

UiDrawCommand& UiDrawList::CommandFor(const std::shared_ptr<Texture>& texture) {
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        // With clipping off, leftover rectangle values must not split a batch.
        bool sameClip = last.clip == clip_ && (!clip_ || (last.clipX == cx_ && last.clipY == cy_ &&
                                                          last.clipW == cw_ && last.clipH == ch_));
        if (last.texture == texture && sameClip) return last;
    }
    UiDrawCommand cmd;
    cmd.texture = texture;
    // Must be read before the new indices are appended, so AddTriangles asks for its command
    // first.
    cmd.firstIndex = uint32_t(indices.size());
    cmd.clip = clip_;
    cmd.clipX = cx_;
    cmd.clipY = cy_;
    cmd.clipW = cw_;
    cmd.clipH = ch_;
    commands.push_back(cmd);
    return commands.back();
}

void UiDrawList::AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], Vec2 uvMin,
                         Vec2 uvMax, uint32_t rgba) {
    UiVertex v[4] = {{corners[0], {uvMin.x, uvMax.y}, rgba},
                     {corners[1], {uvMin.x, uvMin.y}, rgba},
                     {corners[2], {uvMax.x, uvMin.y}, rgba},
                     {corners[3], {uvMax.x, uvMax.y}, rgba}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, 4, idx, 6);
}

void UiDrawList::AddTriangles(const std::shared_ptr<Texture>& texture, const UiVertex* v,
                              size_t vertexCount, const uint32_t* idx, size_t indexCount) {
    UiDrawCommand& cmd = CommandFor(texture);
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), v, v + vertexCount);
    // Callers number vertices from 0; with 4 already stored, 0, 2, 3 become 4, 6, 7.
    for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    cmd.indexCount += uint32_t(indexCount);
}

void UiDrawList::SetClip(bool clip, int x, int y, int w, int h) {
    clip_ = clip;
    cx_ = x;
    cy_ = y;
    cw_ = w;
    ch_ = h;
}

}  // namespace engine

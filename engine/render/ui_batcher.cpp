/*
 * Groups draw commands by texture and clip while keeping the order of those that overlap. A first
 * pass boxes each command, drops those without indices or clipped away, and links the rest to open
 * draws by command number. A second pass follows those links to write one contiguous index range
 * per draw. The batches point into the given list, so it must stay alive and unchanged while they
 * are used.
 */
#include "engine/render/ui_batcher.h"

#include <algorithm>

namespace engine::detail {

// Rectangles matter only when both commands clip, so leftover values in unclipped ones do not
// split a draw.
bool UiBatcher::SameKind(const UiDrawCommand& a, const UiDrawCommand& b) {
    if (a.texture != b.texture || a.clip != b.clip) return false;
    return !a.clip ||
           (a.clipX == b.clipX && a.clipY == b.clipY && a.clipW == b.clipW && a.clipH == b.clipH);
}

void UiBatcher::Build(const UiDrawList& list) {
    cmds_.clear();
    next_.clear();
    open_.clear();
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0) continue;
        // Starts inside out, so the first vertex sets all four sides.
        Box box{1e30f, 1e30f, -1e30f, -1e30f};
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            const Vec2& p = list.vertices[list.indices[k]].position;
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
                   std::max(box.y1, p.y)};
        }
        if (c.clip) {
            // The scissor only narrows what a command covers.
            box = {std::max(box.x0, float(c.clipX)), std::max(box.y0, float(c.clipY)),
                   std::min(box.x1, float(c.clipX) + float(c.clipW)),
                   std::min(box.y1, float(c.clipY) + float(c.clipH))};
            if (c.clipW <= 0 || c.clipH <= 0 || box.x0 >= box.x1 || box.y0 >= box.y1)
                continue;  // clipped away entirely
        }

        // Walk back through the open draws: join the nearest of the same kind unless a draw in
        // between holds a command this one overlaps (it must stay above that command).
        int target = -1, tested = 0;
        for (int b = int(open_.size()) - 1; b >= 0 && target < 0; --b) {
            const Open& o = open_[size_t(b)];
            if (SameKind(*o.command, c)) {
                // No overlap test is needed here: the command goes after everything in this draw,
                // and earlier draws still come before it.
                target = b;
                break;
            }
            // Each draw passed costs one test, as does each command examined inside it; running
            // out merely opens a new draw.
            bool blocked = ++tested > kLookBack;
            // The union is a cheap first check. Commands spanning 0..10 and 90..100 give bounds of
            // 0..100, which a box at 40..50 overlaps without touching either command.
            if (!blocked && o.bounds.Overlaps(box))
                for (int k = o.first; k >= 0 && !blocked; k = next_[size_t(k)])
                    blocked = ++tested > kLookBack || cmds_[size_t(k)].box.Overlaps(box);
            if (blocked) break;
        }
        if (target < 0) {
            open_.push_back({c.texture.get(), &c, box});
            target = int(open_.size()) - 1;
        }
        // Taken only after the push_back above, which may move the elements.
        Open& o = open_[size_t(target)];
        const int id = int(cmds_.size());
        cmds_.push_back({&c, box, target});
        next_.push_back(-1);
        if (o.last >= 0)
            next_[size_t(o.last)] = id;
        else
            o.first = id;
        o.last = id;
        o.bounds = {std::min(o.bounds.x0, box.x0), std::min(o.bounds.y0, box.y0),
                    std::max(o.bounds.x1, box.x1), std::max(o.bounds.y1, box.y1)};
        o.indexCount += c.indexCount;
    }

    batches_.clear();
    indices_.clear();
    for (const Open& o : open_) {
        // If commands A, B and C have 6 indices each and C joined A, the ranges are 0..11 for A
        // and C, then 12..17 for B.
        UiBatch batch{o.texture, o.command, uint32_t(indices_.size()), o.indexCount};
        for (int k = o.first; k >= 0; k = next_[size_t(k)]) {
            const UiDrawCommand& c = *cmds_[size_t(k)].command;
            indices_.insert(indices_.end(), list.indices.begin() + c.firstIndex,
                            list.indices.begin() + c.firstIndex + c.indexCount);
        }
        batches_.push_back(batch);
    }
}

}  // namespace engine::detail

#pragma once
// Private to the render module: turns a user-interface draw list into few draws. Commands of one
// texture and clip are drawn together; a command may move back to join an earlier draw of its
// kind only when it overlaps nothing drawn in between, so every pixel still receives its layers
// in the listed order and the picture is the same as drawing command by command. Untextured
// commands form draws of their own: they need no texture lookup, the bulk of a software
// rasteriser's cost for a translucent panel.
#include <cstdint>
#include <vector>

#include "engine/render/ui_draw.h"

namespace engine::detail {

struct UiBatch {
    const Texture* texture = nullptr;        ///< null: untextured
    const UiDrawCommand* command = nullptr;  ///< the first command drawn; its clip applies
    uint32_t firstIndex = 0;                 ///< into UiBatcher::indices()
    uint32_t indexCount = 0;
};

class UiBatcher {
public:
    /// How many earlier commands a command is tested against before it starts a draw of its own
    /// (bounds the work on very long lists). = 256
    static constexpr int kLookBack = 256;

    /// Rebuilds the draws of `list` (whose indices must refer to its vertices). Steady lists
    /// reuse the buffers: no allocation once they have grown.
    void Build(const UiDrawList& list);
    const std::vector<UiBatch>& batches() const { return batches_; }
    /// The list's indices in drawing order; each batch is a contiguous range of them.
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const {
            // Boxes that only touch share no pixel centre a triangle owns (fill rules leave
            // right and bottom edges out), so touching is not overlapping.
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    struct Open {
        const Texture* texture;
        const UiDrawCommand* command;
        Box bounds;      // union of its commands
        int first = -1;  // first command (index into cmds_), linked through next_
        int last = -1;
        uint32_t indexCount = 0;
    };
    struct Cmd {
        const UiDrawCommand* command;
        Box box;
        int batch;
    };
    static bool SameKind(const UiDrawCommand& a, const UiDrawCommand& b);

    std::vector<Cmd> cmds_;
    std::vector<int> next_;
    std::vector<Open> open_;
    std::vector<UiBatch> batches_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::detail

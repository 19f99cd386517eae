#pragma once
// The garage's way to the replays: a REPLAYS button under the left column's shortcuts and the
// window it opens (the last race and each mode's best). Answered by ReplaysViewPresenter.

namespace engine {
class Transform;
}
class ReplaysViewPresenter;

namespace content {

// Builds both under the garage's panel `panel`, above what is already there.
ReplaysViewPresenter* BuildGarageReplays(engine::Transform& panel);

}  // namespace content

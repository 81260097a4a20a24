/*
 * Ends the play view of a level. EndPlay samples the dolly track at 48 even steps, parks the cart
 * at the sample nearest the main camera and then switches cm1 off. UnitsOnTrack measures the track
 * in the cart's own units, so a sample can be handed to the cart as it is.
 */
#include "gameplay/level/CameraController.h"

#include <limits>

#include "foundation/Extension.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DollyPath.h"

namespace {
// Points tried along the track: a few per segment of the usual twelve-point circle.
constexpr int kSamples = 48;

float UnitsOnTrack(const platform::DollyPath& path, platform::DollyPositionUnits units) {
    switch (units) {
        case platform::DollyPositionUnits::Distance:
            return path.PathLength();
        case platform::DollyPositionUnits::Normalized:
            return 1;
        case platform::DollyPositionUnits::PathUnits:
            break;
    }
    // A loop has one segment more than an open track, the one back to the start: 12 waypoints give
    // 12 units looped, a step of 12 / 48 = 0.25, but 11 units open.
    const auto points = static_cast<float>(path.waypoints.size());
    return path.looped ? points : points - 1;
}
}  // namespace

void CameraController::EndPlay() {
    platform::DollyCart* c = cart.Get();
    platform::DollyPath* path = c ? c->path.Get() : nullptr;
    const platform::Camera* view = platform::Camera::main(world());
    if (c && path && view && !path->waypoints.empty()) {
        const platform::Vector3 eye = view->transform()->position();
        const float span = UnitsOnTrack(*path, c->positionUnits);
        float best = c->position;
        float bestSq = std::numeric_limits<float>::infinity();
        for (int i = 0; i < kSamples; ++i) {
            const float at = span * static_cast<float>(i) / kSamples;
            const platform::Vector3 p =
                path->EvaluatePositionAtDistance(path->ToDistance(at, c->positionUnits));
            const float sq = platform::SqrMagnitude(p - eye);
            if (sq < bestSq) {
                bestSq = sq;
                best = at;
            }
        }
        c->SetCartPosition(best);
    }
    // Outside the block above, so cm1 goes off even when the cart, its path or the main camera is
    // missing.
    BK::Extension::SetActive(cm1.Get(), false);
}

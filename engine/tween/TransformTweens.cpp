/*
 * Builds tweens that move, turn, scale, punch and shake a transform. Plain moves go through Make,
 * which hands a getter, a setter and an end value to Tweens::To. Motions that need their own pose
 * formula go through MakeCustom, whose startup callback records the starting pose and whose apply
 * callback computes each pose from that record, not from the previous frame. The two callbacks
 * share the record through a shared_ptr, so startup has to run before apply. The public functions
 * mostly choose a space, a channel or a vector form and forward to these helpers.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Every shortcut goes through a Ref, and the tween targets the transform:
// the tween dies with the object and its setter never writes to freed memory.
template <class T, class Get, class Set> Tween Make(Transform* t, T to, float duration, Get get, Set set) {
    // The caller gets a default-constructed Tween, and nothing is created in Tweens.
    if (!t) {
        Log::Warning("Tween: shortcut on a null transform ignored");
        return {};
    }
    Ref<Transform> ref(t);
    // The lambdas hold the Ref, not the raw pointer, and test it on each call. The getter must
    // return something, so it gives T{} for a dead transform; the setter just does nothing.
    Tween tween = Tweens::To<T>(std::function<T()>([ref, get]() -> T { return ref ? get(*ref) : T{}; }),
                                std::function<void(const T&)>([ref, set](const T& v) {
                                    if (Transform* tr = ref.get()) set(*tr, v);
                                }),
                                to, duration);
    tween.SetTarget(t);
    return tween;
}

// A custom pose on a transform: startup and apply run only while it lives.
Tween MakeCustom(Transform* t, float duration, std::function<void(Transform&)> startup,
                 std::function<void(Transform&, float eased, float linear)> apply, bool linearEase) {
    // This test comes before either function is used, so Shake may pass empty ones along with a
    // null transform.
    if (!t) {
        Log::Warning("Tween: shortcut on a null transform ignored");
        return {};
    }
    Ref<Transform> ref(t);
    Tween tween = Tweens::Custom(
        duration,
        [ref, startup] {
            if (Transform* tr = ref.get()) startup(*tr);
        },
        [ref, apply](float eased, float linear, int) {
            if (Transform* tr = ref.get()) apply(*tr, eased, linear);
        });
    tween.SetTarget(t);
    // Set before the tween is handed back, so an ease the caller sets afterwards replaces it.
    if (linearEase) tween.SetEase(Ease::Linear);
    return tween;
}

// Swing of a punch at linear progress t: `vibrato` oscillations decaying to
// nothing, the swings back past the start scaled by elasticity.
float PunchWave(float t, int vibrato, float elasticity) {
    // Both ends give exactly zero, so a punch finishes on the recorded start value, and an ease
    // that leaves 0..1 adds no offset out there.
    if (t <= 0 || t >= 1) return 0;
    // With vibrato 2 and elasticity 1, t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -1 * 0.25
    // = -0.25. A vibrato below 1 counts as 1, since zero would flatten the wave.
    float w = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(1, vibrato)) * t);
    // Only the swings opposite to the punch are scaled: elasticity 0.5 turns that -0.25 into
    // -0.125, and 0 removes it.
    if (w < 0) w *= std::clamp(elasticity, 0.0f, 1.0f);
    return w * (1 - t);
}

// The points of a shake, drawn from engine::Random when the shake is made.
std::shared_ptr<std::vector<Vector3>> ShakePath(float duration, const Vector3& strength, int vibrato,
                                                float randomness, bool fadeOut) {
    // Half a second at vibrato 10 gives 5 points. At least one is kept, so the division by count
    // below stays valid for very short shakes.
    const int count = std::max(1, static_cast<int>(std::lround(duration * std::max(1, vibrato))));
    auto path = std::make_shared<std::vector<Vector3>>();
    path->reserve(count + 1);
    Vector3 dir = Random::onUnitSphere();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Roughly the reverse of the last direction, off by up to `randomness` degrees.
            Vector3 axis = glm::cross(dir, Random::onUnitSphere());
            // A random vector nearly parallel to dir gives a cross product of almost no length,
            // which cannot be normalised, so a fixed vector is tried instead.
            if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, Vector3(0, 1, 0.5f));
            axis = glm::normalize(axis);
            // The axis is perpendicular to dir, so the reversed direction tilts by the full angle.
            // With randomness 0 the shake goes back and forth along one line.
            const float angle = Random::Range(-randomness, randomness) * math::Deg2Rad;
            dir = glm::normalize(glm::angleAxis(angle, axis) * -dir);
        }
        // Five points fade as 1, 0.8, 0.6, 0.4 and 0.2; the closing zero point then takes the last
        // step down.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        // Strength multiplies each component, so a zero on one axis keeps the shake off that axis.
        path->push_back(dir * strength * fade);
    }
    path->push_back(Vector3(0)); // always settles on the start value
    return path;
}

// Straight-line interpolation through the points, each taking an equal share of the time. With 6
// points, t = 0.25 gives x = 1.5, which is halfway from path[0] to path[1].
Vector3 AlongPath(const std::vector<Vector3>& path, float t) {
    // Point 0 is reached at t = 1/n; the shake starts from no offset.
    const float n = static_cast<float>(path.size());
    const float x = std::clamp(t, 0.0f, 1.0f) * n;
    // At t = 1, x equals the number of points, one past the last index. Holding i at the last
    // point makes the fraction 1, which lands exactly on it.
    const int i = std::min(static_cast<int>(x), static_cast<int>(path.size()) - 1);
    const Vector3 from = i == 0 ? Vector3(0) : path[i - 1];
    return from + (path[i] - from) * (x - static_cast<float>(i));
}

// Selects which local property Punch and Shake record at the start and write on each update.
enum class Channel { Position, Rotation, Scale };

Tween Punch(Transform* t, Channel channel, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
    // Startup and apply are separate closures, so plain values captured by copy would leave apply
    // with its initial ones. The pointers let startup fill what apply reads, and they live as long
    // as the closures do.
    auto start = std::make_shared<Vector3>(0);
    auto startRot = std::make_shared<Quaternion>(1, 0, 0, 0);
    return MakeCustom(
        t, duration,
        [channel, start, startRot](Transform& tr) {
            if (channel == Channel::Position) *start = tr.localPosition();
            if (channel == Channel::Scale) *start = tr.localScale();
            if (channel == Channel::Rotation) *startRot = tr.localRotation();
        },
        [=](Transform& tr, float eased, float) {
            // The wave is driven by eased time. Under the default linear ease that is plain
            // progress; another ease stretches or squeezes the swings without changing how many
            // there are.
            const Vector3 offset = punch * PunchWave(eased, vibrato, elasticity);
            if (channel == Channel::Position) tr.SetLocalPosition(*start + offset);
            if (channel == Channel::Scale) tr.SetLocalScale(*start + offset);
            // With the start rotation on the left, the offset turns about the object's own axes as
            // they stood at the start.
            if (channel == Channel::Rotation) tr.SetLocalRotation(*startRot * math::Euler(offset));
        },
        true);
}

Tween Shake(Transform* t, Channel channel, float duration, const Vector3& strength, int vibrato,
            float randomness, bool fadeOut) {
    // Leaves before ShakePath, so a call on a null transform draws no random numbers and does not
    // shift a seeded sequence. MakeCustom logs the warning.
    if (!t) return MakeCustom(t, duration, {}, {}, true);
    auto path = ShakePath(duration, strength, vibrato, randomness, fadeOut);
    auto start = std::make_shared<Vector3>(0);
    auto startRot = std::make_shared<Quaternion>(1, 0, 0, 0);
    return MakeCustom(
        t, duration,
        [channel, start, startRot](Transform& tr) {
            if (channel == Channel::Position) *start = tr.localPosition();
            if (channel == Channel::Scale) *start = tr.localScale();
            if (channel == Channel::Rotation) *startRot = tr.localRotation();
        },
        [=](Transform& tr, float eased, float) {
            // The path was drawn at creation and is only read here, while the start pose is taken
            // later, when startup runs. At eased 1 the offset is zero, which restores that pose.
            const Vector3 offset = AlongPath(*path, eased);
            if (channel == Channel::Position) tr.SetLocalPosition(*start + offset);
            if (channel == Channel::Scale) tr.SetLocalScale(*start + offset);
            if (channel == Channel::Rotation) tr.SetLocalRotation(*startRot * math::Euler(offset));
        },
        true);
}

Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    // The choice of space is made once here, and the modes below reuse this pair, so reading and
    // writing stay in the same space.
    auto get = [local](const Transform& tr) { return local ? tr.localRotation() : tr.rotation(); };
    auto set = [local](Transform& tr, const Quaternion& q) {
        if (local)
            tr.SetLocalRotation(q);
        else
            tr.SetRotation(q);
    };
    switch (mode) {
    case RotateMode::Fast:
        // The end angles become one quaternion up front, so whole turns are lost: 720 degrees is
        // the same end rotation as 0. The next mode keeps the angles as numbers and converts them
        // at each update.
        return Make<Quaternion>(t, math::Euler(euler), duration, get, set);
    case RotateMode::FastBeyond360:
        // Through the angles themselves; relative adds them to the start angles.
        return Make<Vector3>(
            t, euler, duration,
            [local](const Transform& tr) { return local ? tr.localEulerAngles() : tr.eulerAngles(); },
            [set](Transform& tr, const Vector3& e) { set(tr, math::Euler(e)); });
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: {
        auto start = std::make_shared<Quaternion>(1, 0, 0, 0);
        // The vector is read as one turn: its length is the angle in degrees and its direction the
        // axis. (0, 90, 0) is 90 degrees about y. A zero vector has no direction, so any unit axis
        // will do, and the zero angle leaves the start rotation as it was.
        const float angle = glm::length(euler);
        const Vector3 axis = angle > 0 ? euler / angle : Vector3(0, 1, 0);
        const bool world = mode == RotateMode::WorldAxisAdd;
        return MakeCustom(
            t, duration, [start, get](Transform& tr) { *start = get(tr); },
            [=](Transform& tr, float eased, float) {
                // Each pose is the start rotation plus a share of the turn, so 90 degrees at eased
                // 0.5 is 45 and rounding does not build up. Multiplying the turn on the left uses
                // the axes of the chosen space, which for a local rotation are the parent's; on
                // the right it uses the object's own.
                const Quaternion turn = glm::angleAxis(angle * eased * math::Deg2Rad, axis);
                set(tr, world ? glm::normalize(turn * *start) : glm::normalize(*start * turn));
            },
            false);
    }
    }
    // Reached only by a mode outside the enum.
    return {};
}

Tween Jump(Transform* t, const Vector3& to, float jumpPower, int numJumps, float duration, bool local) {
    auto start = std::make_shared<Vector3>(0);
    // Zero or negative counts become one jump; with zero, the arc term would vanish and leave a
    // plain slide.
    const int jumps = std::max(1, numJumps);
    return MakeCustom(
        t, duration, [start, local](Transform& tr) { *start = local ? tr.localPosition() : tr.position(); },
        [=](Transform& tr, float eased, float linear) {
            // The way along follows the ease; the arcs follow plain time.
            Vector3 p = *start + (to - *start) * eased;
            // f is the progress within the current jump, and 4 * f * (1 - f) peaks at 1 halfway.
            // With 2 jumps, linear 0.25 gives u = 0.5 and the full jumpPower; linear 0.5 gives f =
            // 0, back on the straight line.
            const float u = linear * static_cast<float>(jumps);
            const float f = u - std::floor(u);
            // The height goes on the y axis of the chosen space. At linear 1 it is left out, so
            // the final position is the eased point alone.
            if (linear < 1) p.y += jumpPower * 4 * f * (1 - f);
            if (local)
                tr.SetLocalPosition(p);
            else
                tr.SetPosition(p);
        },
        false);
}

} // namespace

Tween DOMove(Transform* t, const Vector3& to, float duration) {
    return Make<Vector3>(
        t, to, duration, [](const Transform& tr) { return tr.position(); },
        [](Transform& tr, const Vector3& v) { tr.SetPosition(v); });
}

// The setter reads the whole vector again on each update and changes one component. Tweens on
// different axes can therefore run together, such as DOMoveX with DOMoveY, without undoing each
// other. Getter and Setter must name the same property in the same space, or the other two
// components would be overwritten with foreign values.
#define SD_AXIS_MOVE(Name, Getter, Setter, Axis)                                                             \
    Tween Name(Transform* t, float to, float duration) {                                                     \
        return Make<float>(                                                                                  \
            t, to, duration, [](const Transform& tr) { return tr.Getter().Axis; },                           \
            [](Transform& tr, const float& v) {                                                              \
                Vector3 p = tr.Getter();                                                                     \
                p.Axis = v;                                                                                  \
                tr.Setter(p);                                                                                \
            });                                                                                              \
    }
SD_AXIS_MOVE(DOMoveX, position, SetPosition, x)
SD_AXIS_MOVE(DOMoveY, position, SetPosition, y)
SD_AXIS_MOVE(DOMoveZ, position, SetPosition, z)
SD_AXIS_MOVE(DOLocalMoveX, localPosition, SetLocalPosition, x)
SD_AXIS_MOVE(DOLocalMoveY, localPosition, SetLocalPosition, y)
SD_AXIS_MOVE(DOLocalMoveZ, localPosition, SetLocalPosition, z)
SD_AXIS_MOVE(DOScaleX, localScale, SetLocalScale, x)
SD_AXIS_MOVE(DOScaleY, localScale, SetLocalScale, y)
SD_AXIS_MOVE(DOScaleZ, localScale, SetLocalScale, z)
#undef SD_AXIS_MOVE

Tween DOLocalMove(Transform* t, const Vector3& to, float duration) {
    return Make<Vector3>(
        t, to, duration, [](const Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, const Vector3& v) { tr.SetLocalPosition(v); });
}

Tween DORotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    // The last argument selects world space here and local space in DOLocalRotate.
    return Rotate(t, eulerDegrees, duration, mode, false);
}

Tween DOLocalRotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    return Rotate(t, eulerDegrees, duration, mode, true);
}

Tween DORotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    // The end rotation is used as given, without passing through Euler angles or a RotateMode.
    return Make<Quaternion>(
        t, to, duration, [](const Transform& tr) { return tr.rotation(); },
        [](Transform& tr, const Quaternion& q) { tr.SetRotation(q); });
}

Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    return Make<Quaternion>(
        t, to, duration, [](const Transform& tr) { return tr.localRotation(); },
        [](Transform& tr, const Quaternion& q) { tr.SetLocalRotation(q); });
}

Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up) {
    // Both rotations are worked out in startup, since the direction depends on where the transform
    // stands at that moment. Later movement of the transform does not change the target.
    auto from = std::make_shared<Quaternion>(1, 0, 0, 0);
    auto to = std::make_shared<Quaternion>(1, 0, 0, 0);
    return MakeCustom(
        t, duration,
        [=](Transform& tr) {
            *from = tr.rotation();
            // A point closer than 1e-6 gives no usable direction to normalise, so the end rotation
            // equals the start and the tween holds still.
            const Vector3 dir = worldPoint - tr.position();
            *to = glm::length(dir) > 1e-6f ? math::LookRotation(glm::normalize(dir), up) : *from;
        },
        [=](Transform& tr, float eased, float) { tr.SetRotation(glm::slerp(*from, *to, eased)); }, false);
}

Tween DOScale(Transform* t, float to, float duration) {
    // One number fills all three components, so an uneven scale ends up uniform.
    return DOScale(t, Vector3(to), duration);
}

Tween DOScale(Transform* t, const Vector3& to, float duration) {
    return Make<Vector3>(
        t, to, duration, [](const Transform& tr) { return tr.localScale(); },
        [](Transform& tr, const Vector3& v) { tr.SetLocalScale(v); });
}

Tween DOJump(Transform* t, const Vector3& to, float jumpPower, int numJumps, float duration) {
    // Here the end point is a world position and the arcs rise along world y; DOLocalJump takes
    // both in the parent's space.
    return Jump(t, to, jumpPower, numJumps, duration, false);
}

Tween DOLocalJump(Transform* t, const Vector3& to, float jumpPower, int numJumps, float duration) {
    return Jump(t, to, jumpPower, numJumps, duration, true);
}

Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // Punches act on the local position, so the direction follows the parent's axes.
    return Punch(t, Channel::Position, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // The punch is added to the scale rather than multiplied: 0.5 on a scale of 2 peaks below 2.5,
    // because the wave already decays on its first swing.
    return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity);
}
Tween DOPunchRotation(Transform* t, const Vector3& punchDegrees, float duration, int vibrato,
                      float elasticity) {
    // The angles are offsets from the starting rotation. A punch of 30 about z with vibrato 2 and
    // elasticity 1 reaches 22.5 degrees at a quarter of the time and -7.5 at three quarters.
    return Punch(t, Channel::Rotation, punchDegrees, duration, vibrato, elasticity);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Position, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    // A single strength applies equally to x, y and z; the rotation and scale forms below do the
    // same.
    return Shake(t, Channel::Position, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    // The random direction times strength is read as Euler angles in degrees, so strength bounds
    // each angle, not the total turn.
    return Shake(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Rotation, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    // The offset is added to the starting scale: with strength 1 and a scale of 1, each axis can
    // range between 0 and 2.
    return Shake(t, Channel::Scale, duration, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(t, Channel::Scale, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

} // namespace engine

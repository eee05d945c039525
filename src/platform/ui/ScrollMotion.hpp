#pragma once

namespace platform::ui {

/// The motion of a released scroll view along one axis: free deceleration with a bounce
/// back inside the limits, or, when paging, an ease-out glide to the page the flick chose.
/// Stepped by the scroll view's display timer on the run loop's clock, so it is
/// deterministic under a virtual clock.
class ScrollMotion {
public:
    /// Offsets run from `minimum` to `maximum` (the content's end less the view's size).
    struct Limits {
        double minimum = 0;
        double maximum = 0;
    };

    /// The platform's normal deceleration: velocity kept per millisecond.
    static constexpr double decelerationRate = 0.998;
    /// Velocity (points per second) below which a free glide stops.
    static constexpr double stopVelocity = 5;
    /// Time of a paging glide and of the bounce back to an edge.
    static constexpr double settleDuration = 0.3;
    /// A flick faster than this (points per second) turns the page even when short.
    static constexpr double pageFlickVelocity = 300;

    ScrollMotion() = default;
    /// `velocity` in points per second, positive towards larger offsets; `pageSize` 0: no paging.
    ScrollMotion(double offset, double velocity, Limits limits, bool bounces, double pageSize);

    /// An ease-out glide from `from` to `to` (an animated change of the offset).
    static ScrollMotion glide(double from, double to);

    /// Moves time on by `seconds`; returns the new offset.
    double step(double seconds);
    double offset() const { return offset_; }
    bool isFinished() const { return phase_ == Phase::Done; }
    /// Where a paging or bounce glide ends; the current offset during a free glide.
    double target() const { return phase_ == Phase::Glide ? glideTo_ : offset_; }

    /// The page a paging glide from `offset` at `velocity` settles on, as an offset.
    static double pageTarget(double offset, double velocity, Limits limits, double pageSize);
    /// Where a finger drag by `delta` from `previous` lands: past an edge it moves at half speed with
    /// bounce, and stops at the edge without.
    static double dragOffset(double previous, double delta, Limits limits, bool bounces);

private:
    enum class Phase { Free, Glide, Done };
    void startGlide(double to);

    Phase phase_ = Phase::Done;
    double offset_ = 0;
    double velocity_ = 0;
    Limits limits_;
    bool bounces_ = true;
    double glideFrom_ = 0;
    double glideTo_ = 0;
    double glideElapsed_ = 0;
};

}  // namespace platform::ui

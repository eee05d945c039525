#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/foundation/NotificationCenter.hpp"

namespace platform {

/// What a notification that carries nothing carries.
struct NoPayload {};

/// A notification's name bound to the type of what it carries. Each notification is declared
/// once as a `constexpr NotificationKind<Payload>`, and posting and observing go through
/// `postNotification` / `observeNotification`, so a payload of another type does not compile
/// and an observer always reads the type the poster wrote. The centre stays the transport.
template <class Payload>
struct NotificationKind {
    using PayloadType = Payload;
    const char* name;
};

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Only conversions that cannot change a value's meaning: the type itself, a shared pointer to
// a derived class, a text literal for a text, and an optional's value or nothing. A number of
// another arithmetic type, or a dynamic value that would convert itself to anything, is refused.
template <class Payload, class Arg>
constexpr bool acceptsArgument() {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, Payload>) {
        return true;
    } else if constexpr (IsSharedPtr<Payload>::value && IsSharedPtr<A>::value) {
        return std::is_convertible_v<typename A::element_type*, typename Payload::element_type*>;
    } else if constexpr (std::is_same_v<Payload, std::string>) {
        return std::is_same_v<std::decay_t<Arg>, const char*> || std::is_same_v<std::decay_t<Arg>, char*>;
    } else if constexpr (IsOptional<Payload>::value) {
        return std::is_same_v<A, std::nullopt_t> || acceptsArgument<typename Payload::value_type, Arg>();
    } else {
        return false;
    }
}

}  // namespace detail

/// Whether `Arg` may be posted as the payload of a `NotificationKind<Payload>`.
template <class Arg, class Payload>
concept PayloadFor = !std::is_same_v<Payload, NoPayload> && detail::acceptsArgument<Payload, Arg>();

/// Posts `kind` from `sender` (null: no sender) carrying `payload`, on the calling thread.
template <class Payload, class Arg>
requires PayloadFor<Arg, Payload>
void postNotification(NotificationCenter& center, const NotificationKind<Payload>& kind, const void* sender,
                      Arg&& payload) {
    Notification notification;
    notification.name = kind.name;
    notification.sender = sender;
    notification.object = Payload(std::forward<Arg>(payload));
    center.post(notification);
}

/// Posts a notification that carries nothing.
inline void postNotification(NotificationCenter& center, const NotificationKind<NoPayload>& kind,
                             const void* sender = nullptr) {
    Notification notification;
    notification.name = kind.name;
    notification.sender = sender;
    center.post(notification);
}

/// The payload a typed post left in `notification`; null when it was posted without one (by
/// name only, which only a notification that carries nothing should be).
template <class Payload>
const Payload* payloadOf(const Notification& notification) {
    return std::any_cast<Payload>(&notification.object);
}

/// Registers `callback` for `kind` from `sender` (null: any sender). The callback takes the
/// payload (`const Payload&`), or the payload and the sender; one for a notification that
/// carries nothing takes nothing, or the sender. A post that lacks the payload is not
/// delivered. Keep the token as long as the observer lives.
template <class Payload, class Callback>
[[nodiscard]] ObserverToken observeNotification(
    NotificationCenter& center, const NotificationKind<Payload>& kind, const void* sender, Callback callback,
    NotificationCenter::Delivery delivery = NotificationCenter::Delivery::PostingThread) {
    if constexpr (std::is_same_v<Payload, NoPayload>) {
        static_assert(std::is_invocable_v<Callback&> || std::is_invocable_v<Callback&, const void*>,
                      "an observer of a notification that carries nothing takes nothing, or the sender");
        return center.addObserver(
            kind.name, sender,
            [callback = std::move(callback)](const Notification& n) mutable {
                if constexpr (std::is_invocable_v<Callback&, const void*>) {
                    callback(n.sender);
                } else {
                    callback();
                }
            },
            delivery);
    } else {
        static_assert(std::is_invocable_v<Callback&, const Payload&> ||
                          std::is_invocable_v<Callback&, const Payload&, const void*>,
                      "an observer takes the notification's payload type, or it and the sender");
        return center.addObserver(
            kind.name, sender,
            [callback = std::move(callback)](const Notification& n) mutable {
                const Payload* payload = payloadOf<Payload>(n);
                if (!payload) return;
                if constexpr (std::is_invocable_v<Callback&, const Payload&, const void*>) {
                    callback(*payload, n.sender);
                } else {
                    callback(*payload);
                }
            },
            delivery);
    }
}

}  // namespace platform

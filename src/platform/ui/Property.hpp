#pragma once

/// Declares a plain stored property the way the toolkit's classes expose them:
/// `name()` reads it, `setName(v)` writes it.
#define STATION_UI_PROPERTY(Type, name, Setter, initial) \
public:                                                  \
    const Type& name() const {                           \
        return name##_;                                  \
    }                                                    \
    void Setter(const Type& v) {                         \
        name##_ = v;                                     \
    }                                                    \
                                                         \
private:                                                 \
    Type name##_ = initial;                              \
                                                         \
public:

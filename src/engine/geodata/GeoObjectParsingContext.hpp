#pragma once

#include <memory>

#include "platform/foundation/Date.hpp"

namespace engine {

/// What an object's parser gets besides its element: the manager's date formatter (locale
/// "en_US_POSIX", the family's pattern; null for families without dates).
class GeoObjectParsingContext {
public:
    explicit GeoObjectParsingContext(std::shared_ptr<const platform::DateFormatter> dateFormatter)
        : dateFormatter_(std::move(dateFormatter)) {}
    const platform::DateFormatter* dateFormatter() const { return dateFormatter_.get(); }

private:
    std::shared_ptr<const platform::DateFormatter> dateFormatter_;
};

}  // namespace engine

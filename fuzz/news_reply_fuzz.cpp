// A news web-service reply checked as the client checks a feed page, then read into every
// record the catalogue keeps, and each record written out and read back as the settings store
// archives it; the reply mapped through the records' mapping tables; the reply's text decoded
// as a title is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuietLog.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/AppDiscoveryItem.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "app/model/Provider.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/rest/MappingProvider.hpp"
#include "app/rest/ObjectManager.hpp"
#include "app/text/StringUtils.hpp"
#include "platform/foundation/Json.hpp"

namespace {

template <class Record>
void roundTrip(const nlohmann::json& data) {
    Record record(data);
    (void)Record::decode(record.encode());
}

void readAll(const nlohmann::json& data) {
    roundTrip<app::Provider>(data);
    roundTrip<app::Article>(data);
    (void)app::Article::isReadableData(data);
    roundTrip<app::NavigationItem>(data);
    roundTrip<app::SubcategoryItem>(data);
    roundTrip<app::NewsTeamMember>(data);
    app::AdConfiguration ad(data);
    (void)ad;
    app::AppDiscoveryItem item(data);
    (void)item;
    (void)app::MappingProvider::providerMapping().map(data);
    (void)app::MappingProvider::articleMapping().map(data);
    (void)app::MappingProvider::navigationMapping().map(data);
    (void)app::MappingProvider::subcategoryMapping().map(data);
    (void)app::MappingProvider::adConfigurationMapping().map(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    (void)app::string::stringByDecodingHTMLEntities(text);
    // What the playlist reads aloud: an article's title and text without their markup.
    (void)app::string::removeHTMLFromString(text);
    platform::net::Response page;
    page.status = 200;
    page.body = std::string(text);
    (void)app::ObjectManager::checkReply(page, app::ObjectManager::ReplyShape::List, app::Article::isReadableData);
    auto reply = platform::json::parse(text);
    if (!reply) return 0;
    readAll(*reply);
    // Lists arrive as arrays of records, or as an object holding one.
    if (reply->is_array()) {
        for (const auto& element : *reply) readAll(element);
    } else if (reply->is_object()) {
        for (const auto& [key, element] : reply->items()) {
            if (element.is_array())
                for (const auto& nested : element) readAll(nested);
        }
    }
    return 0;
}

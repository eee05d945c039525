// Every localization key and image name the app asks for must exist in the bundle: a
// missing key shows its raw name on screen, a missing image an empty button. The names are
// read from the sources themselves, so a new lookup is checked the day it is written;
// names built at run time come from the tables the code builds them from. The engine's
// lookups have the same test in the engine's tests.
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/tutorial/TutorialViewController.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Image.hpp"
#include "support/SourceScan.hpp"

namespace {

using Places = std::map<std::string, std::set<std::string>>;  // name -> files using it

std::string joined(const std::set<std::string>& places) {
    std::string text;
    for (const auto& place : places) text += " " + place;
    return text;
}

class ResourceReferencesTest : public app_test::AppTest {};

TEST_F(ResourceReferencesTest, EveryLocalizationKeyTheAppLooksUpIsInItsTable) {
    Places keys;
    static const std::regex fixedRow(R"re(fixedRow\([^,]*,\s*"([^"]+)"\))re");
    for (const auto& source : testing_support::sourcesUnder("app")) {
        for (const auto& key : testing_support::namesPassedTo(source,
                                                              "platform::localized|localized|localizedText|"
                                                              "localizedOrEmpty|string::localizedOrEmpty"))
            keys[key].insert(source.path);
        // The side menu's fixed rows take their titles' keys as a second argument.
        if (source.text.find("fixedRow(") == std::string::npos) continue;  // the matcher is slow
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), fixedRow), end; it != end; ++it)
            keys[(*it)[1]].insert(source.path);
    }
    for (const bool playlist : {false, true})
        for (const bool hasStories : {false, true})
            for (const auto& slide : app::TutorialViewController::slides(playlist, hasStories))
                keys[slide.textKey].insert("tutorial");

    EXPECT_GT(keys.size(), 20u) << "the scan no longer finds the lookups";
    for (const auto& [key, places] : keys)
        EXPECT_NE(platform::localized(key), key)
            << "no text for \"" << key << "\" (looked up in" << joined(places) << ")";
}

TEST_F(ResourceReferencesTest, EveryImageNameTheAppUsesIsADecodableResource) {
    Places names;
    static const std::regex imageFile(R"(^[\w@-]+\.(png|jpg|jpeg)$)");
    for (const auto& source : testing_support::sourcesUnder("app")) {
        for (const auto& name : testing_support::namesPassedTo(source, "Image::named|templateImage"))
            names[name].insert(source.path);
        // App code names images only to show them, wherever the name is written.
        for (const auto& text : testing_support::literalsIn(source.text))
            if (std::regex_match(text, imageFile)) names[text].insert(source.path);
    }
    for (const bool playlist : {false, true}) {
        for (const bool hasStories : {false, true}) {
            for (const auto& slide : app::TutorialViewController::slides(playlist, hasStories)) {
                names[slide.icon].insert("tutorial");
                names[slide.picture].insert("tutorial");
            }
        }
    }

    EXPECT_GT(names.size(), 25u) << "the scan no longer finds the image names";
    for (const auto& [name, places] : names)
        EXPECT_TRUE(platform::ui::Image::named(name))
            << "no image \"" << name << "\" (used in" << joined(places) << ")";
}

}  // namespace

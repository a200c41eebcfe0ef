/*
 * Covers the path of a text from language choice to label: the stored or system language picks a
 * file, the parser turns it into a dictionary, and scene components write the entries to their
 * labels. The files are served from memory and TestLabel takes the written text. The dictionary
 * and the event bus are shared statics, so the order matters throughout: serve the files, store
 * the language, call I18NUpdate, and only then load the scene or broadcast UpdateText.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "localization/GetI18N.h"
#include "localization/I18N.h"
#include "localization/ModelText.h"
#include "localization/TextTarget.h"
#include "platform/core/Asset.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SystemLocale.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

using namespace Script::Localization;

namespace {

// Stands in for the UI toolkit's text widget.
class TestLabel : public Behaviour {
public:
    std::string text;
};

}  // namespace

// Registered under the type name that the scene JSON below uses. The field lets a scene preset a
// text, which shows whether a binding overwrote it or left it alone.
REGISTER_COMPONENT(TestLabel, "TestLabel") { r.Field("text", &TestLabel::text); }

namespace {

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The bus is static and outlives a test, so handlers left by an earlier one would
        // otherwise answer this test's broadcasts.
        EventCenter::m_EventDict.clear();
        TextTarget::Use<TestLabel>();
    }
    void TearDown() override {
        EventCenter::m_EventDict.clear();
        EngineTest::TearDown();
    }
    // Serves `text` as the localisation file of `language`.
    void Serve(const std::string& language, const std::string& text) {
        auto asset = std::make_unique<TextAsset>();
        asset->text = text;
        // The path must match the one I18NUpdate loads from. Serving a language again is expected
        // to replace its earlier file.
        engine().resources().Add(typeid(TextAsset), "Localization/" + language, std::move(asset));
    }
    // Takes effect at the next I18NUpdate, not at once.
    void StoreLanguage(int value) { PlayerPrefs::SetInt(StaticConfig::Instance().language, value); }
    std::string Label(const std::string& path) { return FindComponent<TestLabel>(path)->text; }
};

TEST_F(LocalizationTest, LanguageComesFromTheStoredChoiceElseTheSystem) {
    struct Case {
        int stored;  // -1: no key
        const char* system;
        const char* expected;
    };
    // A stored choice beats the system locale. The value 7 stands for no language, yet it gives
    // English even on a zh_CN system, so a bad stored value doesn't fall back to the locale.
    // Traditional Chinese locales get English unless 1 is stored.
    const Case cases[] = {
        {-1, "zh_CN", "ChineseSimplified"}, {-1, "zh-Hans", "ChineseSimplified"},
        {-1, "zh", "ChineseSimplified"},    {-1, "zh_TW", "English"},
        {-1, "zh-Hant", "English"},         {-1, "fr_FR", "English"},
        {-1, "en_GB", "English"},           {0, "zh_CN", "English"},
        {1, "en_US", "ChineseSimplified"},  {1, "zh_TW", "ChineseSimplified"},
        {7, "zh_CN", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.system);
        // Clears the previous case's choice. Without it the -1 cases would test a stored value
        // instead of the locale.
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) StoreLanguage(c.stored);
        SystemLocale::SetOverride(c.system);
        EXPECT_EQ(I18N::GetUserLanguage(), c.expected);
    }
}

TEST_F(LocalizationTest, FileLinesSplitAtLineFeedsAndTheFirstTwoEquals) {
    // Starts at a value that no count can have, so the check below also proves that Parse writes
    // it.
    int problems = -1;
    auto d = I18N::Parse("plain=Hello\n"
                         "two=left=right\n"
                         "empty=\n"
                         "crlf=kept\r\n"
                         "break=Hello\\nWorld\n"
                         "count={0} left, {0} more\n"
                         " spaced key = v \n"
                         "no equals sign\n"
                         "plain=second\n"
                         "\n",
                         "test", &problems);
    // Ten lines go in: seven become entries, two are problems, and the blank last line is skipped
    // without being counted.
    EXPECT_EQ(problems, 2);  // the line without "=" and the repeated key
    // Text after a second "=" is dropped, spaces around keys and values stay, and the first of two
    // equal keys wins. The backslash and "n" stay two characters here; they become a line break
    // only when a binding writes the text.
    const std::pair<const char*, const char*> expected[] = {
        {"plain", "Hello"}, {"two", "left"}, {"empty", ""}, {"crlf", "kept\r"},
        {"break", "Hello\\nWorld"}, {"count", "{0} left, {0} more"}, {" spaced key ", " v "},
    };
    EXPECT_EQ(d.size(), std::size(expected));
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(d.count(key));
        EXPECT_EQ(d.at(key), value);
    }
    // Line numbers in the messages start at 1: "no equals sign" is the eighth line.
    EXPECT_TRUE(ErrorContains("test:8:"));
    EXPECT_TRUE(ErrorContains("repeated key \"plain\""));
}

TEST_F(LocalizationTest, UpdateLoadsTheChosenLanguageAndAMissingFileLeavesItEmpty) {
    Serve("English", "hi=Hello\n");
    Serve("ChineseSimplified", "hi=你好\n");
    StoreLanguage(1);
    I18N::I18NUpdate();
    EXPECT_EQ(I18N::language(), "ChineseSimplified");
    EXPECT_EQ(I18N::GetInst()->GetValue("hi"), "你好");
    EXPECT_EQ(I18N::GetInst()->GetValue("absent"), std::nullopt);
    EXPECT_EQ(I18N::GetInst(), I18N::GetInst());
    // A reload replaces the dictionary instead of merging into it, so the earlier "hi" must be
    // gone.
    Serve("ChineseSimplified", "");
    I18N::I18NUpdate();
    EXPECT_TRUE(I18N::dictionary().empty());
}

// A label bound to "hi", one bound to a missing key, one that does not localise itself,
// and a 3D title with its two versions.
const char* kScene = R"({"objects":[
  {"name":"Hi","components":[{"type":"TestLabel","text":"scene"},{"type":"GetI18N","key":"hi"}]},
  {"name":"Two","components":[{"type":"TestLabel"},{"type":"GetI18N","key":"two"}]},
  {"name":"Missing","components":[{"type":"TestLabel","text":"scene"},{"type":"GetI18N","key":"nope"}]},
  {"name":"Fixed","components":[{"type":"TestLabel","text":"scene"},{"type":"GetI18N","key":"hi","isOpenLocalize":false}]},
  {"name":"Count","components":[{"type":"TestLabel"},{"type":"GetI18N","key":"count","isOpenLocalize":false}]},
  {"name":"Title","components":[{"type":"ModelText"}],"children":[{"name":"挤压"},{"name":"挤压_1"}]}]})";

TEST_F(LocalizationTest, BindingsWriteOnStartAndRefreshOnUpdateText) {
    Serve("English", "hi=Hello\ntwo=Hello\\nWorld\ncount={0} of {0}\n");
    Serve("ChineseSimplified", "hi=你好\ntwo=你好\\n世界\ncount=第{0}/{0}\n");
    StoreLanguage(0);
    I18N::I18NUpdate();
    LoadSceneJson(kScene);
    // The bindings write when they start, in this first step, so the dictionary had to be loaded
    // before the scene.
    Step(1);
    EXPECT_EQ(Label("Hi"), "Hello");
    EXPECT_EQ(Label("Two"), "Hello\nWorld");
    EXPECT_EQ(Label("Missing"), "scene");
    EXPECT_EQ(Label("Fixed"), "scene");
    // Each "{0}" is replaced, not just the first. The filled text comes back as the result, and
    // this works although the binding has isOpenLocalize off, which stops only the automatic
    // write.
    EXPECT_EQ(FindComponent<GetI18N>("Count")->SetTextReplace("3"), "3 of 3");
    EXPECT_EQ(FindComponent<GetI18N>("Missing")->SetTextReplace("3"), std::nullopt);
    // English shows the "_1" version of the title and Chinese the plain one; the check after the
    // language change expects the reverse.
    EXPECT_FALSE(Find("Title/挤压")->activeSelf());
    EXPECT_TRUE(Find("Title/挤压_1")->activeSelf());

    // The settings panel's language change.
    StoreLanguage(1);
    // The reload must come before the broadcast, because the handlers take their texts from the
    // dictionary as it stands at that moment.
    I18N::I18NUpdate();
    EventCenter::Broadcast(EventTypeGame::UpdateText);
    EXPECT_EQ(Label("Hi"), "你好");
    EXPECT_EQ(Label("Two"), "你好\n世界");
    EXPECT_EQ(Label("Missing"), "scene");
    EXPECT_EQ(Label("Fixed"), "scene");
    EXPECT_EQ(FindComponent<GetI18N>("Count")->SetTextReplace("3"), "第3/3");
    EXPECT_TRUE(Find("Title/挤压")->activeSelf());
    EXPECT_FALSE(Find("Title/挤压_1")->activeSelf());
    EXPECT_TRUE(errors().empty()) << errors().front();

    // Gone with the scene: nothing left on the bus.
    LoadSceneJson(R"({"objects":[]})");
    // Indexing creates an empty entry if the event has none, so this holds whether the key was
    // removed or just its handlers.
    EXPECT_TRUE(EventCenter::m_EventDict[EventTypeGame::UpdateText].empty());
}

TEST_F(LocalizationTest, BindingOnAnObjectWithoutTextSaysSoOnce) {
    Serve("English", "hi=Hello\n");
    StoreLanguage(0);
    I18N::I18NUpdate();
    LoadSceneJson(R"({"objects":[{"name":"Bare","components":[{"type":"GetI18N","key":"hi"}]}]})");
    Step(1);
    // The count also rules out a second message from another component or a repeat within the
    // step.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("no text on the object"));
}

}  // namespace

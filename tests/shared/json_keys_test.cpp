/*
 * Checks three functions that walk JSON text directly and report places in it: the first repeated
 * key, the line of a key or list entry, and the keys of one object with their lines. They share
 * one form of path, a list of keys from the root down in which a list's elements are called "entry
 * 1", "entry 2" and so on. Lines count from 1, and 0 means that no place was found. The last test
 * feeds them broken text, since they must cope with input that a JSON parser would refuse.
 */
#include "shared/json_keys.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "tests/test_support.h"

namespace {

// Each text is JSON that QJsonDocument reads (checked), which keeps one key where the text gives
// two: the scanner names the second one and its line.
TEST(JsonKeysTest, FindsTheSecondOfTwoEqualKeysAtAnyLevel) {
    // The path ends in the repeated key, and the line is that of its second occurrence. In the
    // list case the path says entry 3 because the number 1 and the object with "a" count as
    // entries too; two line breaks precede the second "b", so its line is 3.
    const struct {
        const char* why;
        QByteArray json;
        QStringList keys;  // empty: no key is given twice
        qint64 line;
    } cases[] = {
        {"at the root", "{\"horses\": {},\n \"myMares\": [],\n \"horses\": {}}", {"horses"}, 3},
        {"in an entry",
         "{\"horses\": {\"5\": {\"note\": \"a\",\n\"note\": \"b\"}}}",
         {"horses", "5", "note"},
         2},
        {"in an object in a list",
         "{\"later\": [1, {\"a\": 1}, {\"b\": 1,\n\n \"b\": 2}]}",
         {"later", "entry 3", "b"},
         3},
        {"spelt with an escape", "{\"s\": {\"ABC\": 1, \"\\u0041BC\": 2}}", {"s", "\\u0041BC"}, 1},
        {"an escape QJsonDocument takes for its character", "{\"a\": 1, \"\\a\": 2}", {"a"}, 1},
        {"a pair of surrogates and its UTF-8",
         "{\"\xF0\x9F\x90\x8E\": 1, \"\\ud83d\\udc0e\": 2}",
         {QString::fromUtf8("\xF0\x9F\x90\x8E")},
         1},
        {"an accent spelt with an escape", "{\"\\u00e9\": 1, \"\xC3\xA9\": 2}", {"\\u00e9"}, 1},
        {"a lone surrogate twice", "{\"\\ud800\": 1,\n\"\\uD800\": 2}", {"\\ud800"}, 2},
        {"a lone surrogate and what UTF-8 makes of it", "{\"\\ud800\": 1, \"?\": 2}", {}, 0},
        {"after a text with a line break in it", "{\"a\": \"x\ny\", \"a\": 2}", {"a"}, 2},
        {"the same key in two objects", "{\"a\": {\"k\": 1}, \"b\": {\"k\": 1}}", {}, 0},
        {"a key and a value that read alike", "{\"a\": \"b\", \"b\": \"a\"}", {}, 0},
        {"keys that differ in case", "{\"note\": 1, \"Note\": 2}", {}, 0},
        {"quotes, braces and commas inside texts",
         "{\"a\\\"}\": \"{,\\\"a\\\":\", \"a\": 1}",
         {},
         0},
        {"an object after a closed one", "{\"x\": {\"a\": 1}, \"a\": 2}", {}, 0},
    };
    for (const auto& c : cases) {
        QJsonParseError error;
        // A case that Qt refused would say nothing about repeated keys, so the text's validity is
        // settled before the scanner is asked.
        QJsonDocument::fromJson(c.json, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.why;
        const std::optional<JsonPlace> found = firstRepeatedJsonKey(c.json);
        // The failure message reads through found, which is sound because gtest evaluates it only
        // when the check fails, and then found holds a value.
        if (c.keys.isEmpty()) {
            EXPECT_FALSE(found) << c.why << ": " << found->keys.join('>').toStdString();
            continue;
        }
        ASSERT_TRUE(found) << c.why;
        QStringList expected = c.keys;
        // The case names the second key as the text spells it; the scanner as it decodes it.
        expected.last() = QJsonDocument::fromJson("{\"" + expected.last().toUtf8() + "\": 0}")
                              .object()
                              .keys()
                              .value(0);
        EXPECT_EQ(found->keys, expected) << c.why;
        EXPECT_EQ(found->line, c.line) << c.why;
    }
}

TEST(JsonKeysTest, LinesOfKeysAndEntries) {
    const QByteArray json =
        "{\n"
        "  \"myMares\": [\n"
        "    3,\n"
        "    \"x\"],\n"
        "  \"horses\": {\n"
        "    \"12\": {\"pin\": 4},\n"
        "    \"note\": {\"12\": {}}\n"
        "  },\n"
        "  \"bands\": [[], {\"a\":\n"
        "1}]\n"
        "}\n";
    const struct {
        QStringList keys;
        qint64 line;
    } cases[] = {
        {{"myMares"}, 2},
        {{"myMares", "entry 1"}, 3},
        {{"myMares", "entry 2"}, 4},
        {{"myMares", "entry 3"}, 2},  // not there: the key that leads to it
        {{"horses", "12", "pin"}, 6},
        {{"horses", "note", "12"}, 7},
        {{"horses", "nobody"}, 5},
        {{"bands", "entry 2", "a"}, 9},
        {{"bands", "entry 1"}, 9},
        {{"note"}, 0},  // only deeper
        {{"12"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonLineOf(json, c.keys), c.line) << c.keys.join(" > ").toStdString();

    using Keys = std::vector<std::pair<QString, qint64>>;
    // Gives the direct keys of the object at the path, not those nested in them: "pin" is absent
    // here.
    EXPECT_EQ(jsonKeysOf(json, {"horses"}), (Keys{{"12", 6}, {"note", 7}}));
    // An empty path means the root object. The keys come in the order of the text; sorted, "bands"
    // would be first.
    EXPECT_EQ(jsonKeysOf(json, {}), (Keys{{"myMares", 2}, {"horses", 5}, {"bands", 9}}));
    EXPECT_EQ(jsonKeysOf(json, {"horses", "12"}), (Keys{{"pin", 6}}));
    EXPECT_EQ(jsonKeysOf(json, {"bands", "entry 2"}), (Keys{{"a", 9}}));
    EXPECT_EQ(jsonKeysOf(json, {"nobody"}), Keys{});
    // Two objects at the same keys: the first one's.
    EXPECT_EQ(jsonKeysOf("{\"h\": {\"1\": 0}, \"h\": {\"2\": 0}}", {"h"}), (Keys{{"1", 1}}));
}

// Any bytes, JSON or not, are walked to their end without a fault.
TEST(JsonKeysTest, TakesAnyBytes) {
    // These break off inside a string, an escape, a list or an object, or close what was not
    // opened. The long ones nest 1000 levels deep.
    const QByteArray texts[] = {"",
                                "{",
                                "}",
                                "]]]{{",
                                "{\"a",
                                "{\"a\\",
                                "{\"a\": [1, \"\\u12",
                                "[{\"a\":1,\"a\"",
                                QByteArray(1000, '['),
                                QByteArray(1000, '{'),
                                "\"\\u"};
    // Results are dropped on purpose: what counts is that each call returns.
    for (const QByteArray& text : texts) {
        firstRepeatedJsonKey(text);
        jsonLineOf(text, {"a", "entry 1"});
        jsonKeysOf(text, {"a"});
    }
    // The second "a" is reported although the text ends right after it, with no colon or value.
    EXPECT_EQ(firstRepeatedJsonKey("[{\"a\":1,\"a\"")->line, 1);
}

}  // namespace

/*
 * Exercises a vector that keeps a few elements inside itself and moves to the heap when it
 * outgrows that room. The fixture tests use a vector with room for two counted elements, so small
 * counts cover the inline storage and larger ones the heap. Every such element shares one live
 * counter, which must be back at zero when a test ends. The last test switches to script values
 * and uses a shared object's use count to show that copying and clearing handle references
 * correctly.
 */
#include "core/inline_vector.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/value.h"

namespace orn {
namespace {

// Counts live instances so a leak or a double destroy shows.
struct Tracked {
    static inline int live = 0;
    std::string text;
    explicit Tracked(std::string t = {}) : text(std::move(t)) { ++live; }
    Tracked(const Tracked& o) : text(o.text) { ++live; }
    Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++live; }
    // Assignment leaves the counter alone because no object begins or ends its life. A moved-from
    // object still counts until its destructor runs.
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) noexcept = default;
    ~Tracked() { --live; }
    friend bool operator==(const Tracked& a, const Tracked& b) { return a.text == b.text; }
};

using Small = InlineVector<Tracked, 2>;

std::vector<std::string> texts(const Small& v) {
    std::vector<std::string> out;
    for (const auto& t : v) out.push_back(t.text);
    return out;
}

// A long string keeps its characters on the heap, so a moved-from or dangling copy shows.
std::string longText(int i) { return "element number " + std::to_string(i) + " of a vector that grows"; }

class InlineVectorTest : public ::testing::Test {
protected:
    // The test body's locals are gone by now, so a positive count means a leaked element and a
    // negative one a double destroy.
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(InlineVectorTest, GrowsPastTheInlineRoomKeepingEveryElement) {
    Small v;
    EXPECT_TRUE(v.isInline());
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) {
        v.emplace_back(longText(i));
        expected.push_back(longText(i));
        // Elements 0 and 1 fit inline; adding the third, at i = 2, forces the move to the heap.
        EXPECT_EQ(v.isInline(), i < 2) << i;
    }
    EXPECT_EQ(texts(v), expected);
    EXPECT_GE(v.capacity(), 9u);
}

TEST_F(InlineVectorTest, PushingAnElementOfItselfSurvivesGrowth) {
    Small v{Tracked(longText(0)), Tracked(longText(1))};
    // The vector is full, so this push grows it while the argument still refers to the old
    // storage. The new element must be copied before the old ones are moved away or freed.
    v.push_back(v[0]);
    v.push_back(v.back());
    EXPECT_EQ(texts(v), (std::vector<std::string>{longText(0), longText(1), longText(0), longText(0)}));
    // The source range is the vector itself. With 0, 1, 0, 0 inserted after the first element the
    // texts read 0, 0, 1, 0, 0, 1, 0, 0, so reading the source after elements have shifted would
    // show.
    v.insert(v.begin() + 1, v.begin(), v.end());
    EXPECT_EQ(v.size(), 8u);
    EXPECT_EQ(v[1].text, longText(0));
    EXPECT_EQ(v[2].text, longText(1));
    EXPECT_EQ(v[5].text, longText(1));
}

TEST_F(InlineVectorTest, CopiesAndMovesFromBothStorages) {
    // Counts 0 to 2 stay inline, with 2 filling the room exactly; 3 and 7 live on the heap.
    for (size_t count : {0u, 1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(count);
        Small source;
        for (size_t i = 0; i < count; ++i) source.emplace_back(longText(static_cast<int>(i)));
        const auto expected = texts(source);

        Small copy(source);
        EXPECT_EQ(texts(copy), expected);
        EXPECT_EQ(texts(source), expected);

        // Three elements put the target on the heap beforehand, so the assignment must replace
        // heap contents with both shorter and longer sources.
        Small assigned{Tracked("old"), Tracked("old"), Tracked("old")};
        assigned = source;
        EXPECT_EQ(texts(assigned), expected);

        Small moved(std::move(copy));
        EXPECT_EQ(texts(moved), expected);
        // A moved-from vector must be empty and inline again, a stronger promise than the "valid
        // but unspecified" state common in the standard library.
        EXPECT_TRUE(copy.empty());
        EXPECT_TRUE(copy.isInline());
        copy.emplace_back("reused");  // a moved-from vector is usable
        EXPECT_EQ(copy.size(), 1u);

        Small moveAssigned{Tracked("old")};
        moveAssigned = std::move(moved);
        EXPECT_EQ(texts(moveAssigned), expected);
        EXPECT_TRUE(moved.empty());
    }
}

TEST_F(InlineVectorTest, SelfAssignmentKeepsTheElements) {
    for (size_t count : {1u, 5u}) {
        Small v;
        for (size_t i = 0; i < count; ++i) v.emplace_back(longText(static_cast<int>(i)));
        const auto expected = texts(v);
        Small& same = v;
        v = same;
        EXPECT_EQ(texts(v), expected);
        v = std::move(same);
        EXPECT_EQ(texts(v), expected);
        // The range points into the vector being assigned, so clearing it before reading would
        // lose the source.
        v.assign(v.begin(), v.end());
        EXPECT_EQ(texts(v), expected);
    }
}

TEST_F(InlineVectorTest, InsertEraseAndResizeAsAVectorDoes) {
    Small v{Tracked("a"), Tracked("d")};
    v.insert(v.begin() + 1, {Tracked("b"), Tracked("c")});
    EXPECT_EQ(texts(v), (std::vector<std::string>{"a", "b", "c", "d"}));
    // erase returns the position after the removed element, where "c" now stands.
    auto next = v.erase(v.begin() + 1);
    EXPECT_EQ(next->text, "c");
    v.erase(v.begin(), v.begin() + 2);
    EXPECT_EQ(texts(v), (std::vector<std::string>{"d"}));
    v.resize(3, Tracked("x"));
    EXPECT_EQ(texts(v), (std::vector<std::string>{"d", "x", "x"}));
    v.resize(1);
    EXPECT_EQ(texts(v), (std::vector<std::string>{"d"}));
    v.insert(v.end(), Tracked("e"));
    v.pop_back();
    EXPECT_EQ(v, Small{Tracked("d")});
    EXPECT_THROW(v.at(1), std::out_of_range);
}

TEST_F(InlineVectorTest, ValuesWorkAsAVectorOfValuesDid) {
    auto table = std::make_shared<HostObject>();
    Values values{1, "two", 3.5};
    values.push_back(table);
    values.emplace_back(true);
    const std::vector<Value> source{Value(7), Value("eight")};
    values.insert(values.end(), source.begin(), source.end());
    ASSERT_EQ(values.size(), 7u);
    // The span points into the vector's own storage, so it must not be used after the clear below.
    std::span<const Value> view = values;
    EXPECT_EQ(view[1].asString(), "two");
    EXPECT_EQ(view[3].object(), table);
    EXPECT_EQ(Values(source.begin(), source.end()), (Values{7, "eight"}));
    Values copy = values;
    values.clear();
    EXPECT_EQ(copy[6].asString(), "eight");
    // One reference is the local pointer and the other sits in `copy`; a clear that failed to
    // release its element would leave three.
    EXPECT_EQ(table.use_count(), 2);
}

}  // namespace
}  // namespace orn

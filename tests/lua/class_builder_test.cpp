/*
 * Binds a small family of C++ classes into Lua and checks from both sides that scripts see the
 * same objects, members and errors as C++ does. The fixture registers the classes for each test;
 * script snippets then use them, and C++ reads back the objects or the error text. Multiple
 * inheritance runs through the tests, because an object may be pushed or read through any of its
 * bases and must still be one object to the script. Later tests add overloads, static classes,
 * enums and a hand-written conversion.
 */
#include "lua/class_builder.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "state_fixture.h"

namespace orn::lua {
namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual double area() const { return 0; }
    static std::string describe() { return "a shape"; }
    int id = 7;
};

// The second polymorphic base of Rect. Its greeting reads a member, so a wrongly adjusted object
// pointer would give a wrong name instead of passing unnoticed.
struct Named {
    virtual ~Named() = default;
    std::string greet(const std::string& whom) const { return name + " greets " + whom; }
    std::string name = "named";
};

// Named sits at a non-zero offset inside Rect, so a missing pointer adjustment shows.
struct Rect : Shape, Named {
    Rect(double w, double h) : width(w), height(h) {}
    double area() const override { return width * height; }
    void scale(double factor) {
        width *= factor;
        height *= factor;
    }
    double width;
    double height;
    // Being const is what makes the bound field read-only; the registration below looks the same
    // as for width.
    const int sides = 4;
    static int made;
    // The static counterpart of sides: scripts can read it but an assignment fails, unlike made.
    static const int corners;
};
int Rect::made = 0;
const int Rect::corners = 4;

struct Square : Rect {
    explicit Square(double side) : Rect(side, side) {}
};

// Registered in one test only: in the others it stands for a class scripts were not told about.
struct Tile : Rect {
    Tile() : Rect(1, 1) {}
};

// The values must agree with the numbers given by hand when the enum is registered for scripts.
// The gap at 1 tells a value from a mere position.
enum class Kind { plain = 0, fancy = 2 };

class ClassBuilderTest : public StateTest {
protected:
    void SetUp() override {
        // Rect before its bases: members of a base registered later still resolve.
        ClassBuilder<Rect>(L, "Geo", "Rect")
            .base<Shape>()
            .base<Named>()
            .constructor<double, double>()
            .method("scale", &Rect::scale)
            .method("widthPlus", [](const Rect& r, double extra) { return r.width + extra; })
            .field("width", &Rect::width)
            .field("sides", &Rect::sides)
            .property(
                "height", [](const Rect& r) { return r.height; }, [](Rect& r, double h) { r.height = h; })
            .property("perimeter", [](const Rect& r) { return 2 * (r.width + r.height); })
            .staticField("made", &Rect::made)
            .staticField("corners", &Rect::corners)
            .staticMethod("unit", [] { return std::make_shared<Rect>(1, 1); });
        // Only the constructor is its own. Other members are found through Rect, and from there
        // through Shape and Named.
        ClassBuilder<Square>(L, "Geo", "Square").base<Rect>().constructor<double>();
        ClassBuilder<Shape>(L, "Geo", "Shape")
            .method("area", &Shape::area)
            .field("id", &Shape::id)
            .staticMethod("describe", &Shape::describe);
        // Without a constructor here, scripts can't create a Named themselves; a test that needs
        // one pushes it from C++.
        ClassBuilder<Named>(L, "Geo", "Named").method("greet", &Named::greet).field("name", &Named::name);
        // A static member outlives the test that wrote it, so it is put back for the next one.
        Rect::made = 0;
    }

    // T is the static type the pointer is pushed through, so a test can hand over the same object
    // as one of its bases.
    template <class T>
    void setGlobal(const char* name, const std::shared_ptr<T>& value) {
        Stack<std::shared_ptr<T>>::push(L, value);
        lua_setglobal(L, name);
    }
};

TEST_F(ClassBuilderTest, DerivedClassAnswersItsBasesMembers) {
    // A class can be called directly or through New; the two forms are mixed here on purpose to
    // cover both.
    run("r = Geo.Rect(2, 3) s = Geo.Square.New(2)");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // The expected values follow from a 2 by 3 rectangle and a square of side 2: the perimeter is
    // 2 * (2 + 3) = 10 and widthPlus gives 2 + 0.5. Reading an unknown member gives nil, whereas
    // writing one is an error.
    for (const Case& c :
         {Case{"r:area()", "6"}, Case{"Geo.Rect.area(r)", "6"}, Case{"s:area()", "4"},
          Case{"r:greet('you')", "named greets you"}, Case{"s:greet('me')", "named greets me"},
          Case{"Geo.Square.greet(s, 'x')", "named greets x"}, Case{"Geo.Square.describe()", "a shape"},
          Case{"r:widthPlus(0.5)", "2.5"}, Case{"s.id", "7"}, Case{"s.name", "named"}, Case{"r.perimeter", "10"},
          Case{"s.sides", "4"}, Case{"Geo.Square.corners", "4"}, Case{"r.missing", "nil"}}) {
        SCOPED_TRACE(c.expression);
        // Going through tostring lets one table compare numbers, strings and nil alike.
        EXPECT_EQ(eval<std::string>("tostring(" + std::string(c.expression) + ")"), c.expected);
    }
}

TEST_F(ClassBuilderTest, PropertiesAndFieldsWriteThrough) {
    auto rect = std::make_shared<Rect>(2, 3);
    setGlobal("r", rect);
    // The writes come before scale, so 5 and 4 end up as 10 and 8. Reading them from the C++
    // pointer shows that the script worked on this object and not on a copy.
    run("r.width = 5 r.height = 4 r.id = 9 r.name = 'box' r:scale(2)");
    EXPECT_EQ(rect->width, 10);
    EXPECT_EQ(rect->height, 8);
    EXPECT_EQ(rect->id, 9);
    EXPECT_EQ(rect->name, "box");

    EXPECT_NE(errorOf("r.sides = 5").find("property 'Rect.sides' is read-only"), std::string::npos);
    EXPECT_NE(errorOf("r.perimeter = 1").find("is read-only"), std::string::npos);
    // An instance refuses names it doesn't know, while the class table takes new functions, as the
    // helper below shows.
    EXPECT_NE(errorOf("r.color = 'red'").find("Rect has no property 'color'"), std::string::npos);
    EXPECT_NE(errorOf("r.width = 'wide'").find("bad value for 'Rect.width' (number expected, got string)"),
              std::string::npos);

    run("Geo.Rect.made = 3");
    EXPECT_EQ(Rect::made, 3);
    EXPECT_EQ(eval<int>("Geo.Rect.corners"), 4);
    EXPECT_NE(errorOf("Geo.Rect.corners = 5").find("read-only"), std::string::npos);
    run("Geo.Rect.helper = function(r) return r.width end");  // scripts may extend a class
    EXPECT_EQ(eval<double>("r:helper()"), 10);
}

TEST_F(ClassBuilderTest, PushingFindsTheMostDerivedClassAndKeepsIdentity) {
    auto square = std::make_shared<Square>(3);
    // The Named part has a different address from the Shape part, so identity can't rest on the
    // raw pointer pushed. The three globals must still hold one and the same userdata.
    setGlobal("asShape", std::shared_ptr<Shape>(square));
    setGlobal("asNamed", std::shared_ptr<Named>(square));
    setGlobal("asSquare", square);
    EXPECT_TRUE(eval<bool>("rawequal(asShape, asNamed) and rawequal(asShape, asSquare)"));
    EXPECT_EQ(eval<std::string>("asNamed:greet('x')"), "named greets x");
    EXPECT_EQ(eval<double>("asShape.width"), 3);
    // Table keys are compared by identity, so finding the entry through the other name needs the
    // very same userdata.
    run("seen = {[asShape] = true}");
    EXPECT_TRUE(eval<bool>("seen[asNamed]"));

    lua_getglobal(L, "asShape");
    // Reading back as a base has to shift the pointer to that base's part of the object, which the
    // C++ cast gives for comparison.
    EXPECT_EQ(Stack<std::shared_ptr<Named>>::check(L, -1).get(), static_cast<Named*>(square.get()));
    EXPECT_EQ(Stack<Shape*>::check(L, -1), static_cast<Shape*>(square.get()));
    EXPECT_EQ(Stack<std::shared_ptr<Square>>::check(L, -1), square);
    lua_pop(L, 1);

    // No registered class for the dynamic type: the static type's class is used.
    setGlobal("other", std::shared_ptr<Rect>(std::make_shared<Tile>()));
    // The metatable is hidden from scripts: getmetatable answers with the class name instead,
    // which shows the class that was chosen.
    EXPECT_EQ(eval<std::string>("getmetatable(other)"), "Rect");
}

TEST_F(ClassBuilderTest, UserdataDoNotKeepObjectsAlive) {
    auto rect = std::make_shared<Rect>(1, 2);
    std::weak_ptr<Rect> watch = rect;
    setGlobal("r", rect);
    rect.reset();
    // By now both the C++ pointer and the script's variable are gone, so the object must die
    // unless something inside the state still holds it. Lua frees a finalized userdata only in a
    // later cycle, hence two collections.
    run("r = nil collectgarbage() collectgarbage()");
    EXPECT_TRUE(watch.expired());
}

TEST_F(ClassBuilderTest, WrongArgumentsNameTheMethodTheIndexAndTheClass) {
    run("r = Geo.Rect(1, 1)");
    setGlobal("named", std::make_shared<Named>());
    struct Case {
        const char* code;
        const char* message;
    };
    // Self counts as argument 1, so the first value after a colon is number 2. A constructor has
    // no self, so the second value missing from Geo.Rect(1) is number 2 as well. A Named object is
    // refused as a Rect because it is only a base of it.
    for (const Case& c : {Case{"Geo.Rect.scale(5, 2)", "bad argument #1 to 'Rect.scale' (Rect expected, got number)"},
                          Case{"r.scale(named, 2)", "bad argument #1 to 'Rect.scale' (Rect expected, got Named)"},
                          Case{"r:scale('x')", "bad argument #2 to 'Rect.scale' (number expected, got string)"},
                          Case{"r:scale()", "bad argument #2 to 'Rect.scale' (number expected, got no value)"},
                          Case{"Geo.Rect(1)", "bad argument #2 to 'Rect.New' (number expected, got no value)"}}) {
        SCOPED_TRACE(c.code);
        std::string message = errorOf(c.code);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.rfind("test:1:", 0), 0u) << "the script position leads: " << message;
    }
}

// Each variant returns a label of its own, so the result tells which one was chosen.
std::string kindsOf(int) { return "int"; }
std::string kindsOf(const std::string&) { return "string"; }
std::string kindsOf(int, int) { return "int, int"; }
std::string kindsOf(const Rect& r) { return "rect " + std::to_string(int(r.area())); }

TEST_F(ClassBuilderTest, OverloadsChooseByCountAndKinds) {
    // The casts are needed because the bare name stands for four functions and C++ can't deduce
    // which is meant.
    StaticClassBuilder(L, "Geo", "Pick")
        .overloads("kinds", static_cast<std::string (*)(int)>(kindsOf),
                   static_cast<std::string (*)(const std::string&)>(kindsOf),
                   static_cast<std::string (*)(int, int)>(kindsOf), static_cast<std::string (*)(const Rect&)>(kindsOf));
    // Building an already registered class again adds to it: the constructor from the fixture
    // still works below.
    ClassBuilder<Rect>(L, "Geo", "Rect").overloads("grow", &Rect::scale, [](Rect& r, double w, double h) {
        r.width += w;
        r.height += h;
    });
    struct Case {
        const char* call;
        const char* expected;
    };
    for (const Case& c : {Case{"Geo.Pick.kinds(1)", "int"}, Case{"Geo.Pick.kinds('a')", "string"},
                          Case{"Geo.Pick.kinds(1, 2)", "int, int"}, Case{"Geo.Pick.kinds(Geo.Rect(2, 2))", "rect 4"},
                          Case{"Geo.Pick.kinds(Geo.Square(3))", "rect 9"}}) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(eval<std::string>(c.call), c.expected);
    }
    // Both results are 3 by different ways: one factor scales the width, 1 * 3, while two values
    // are added to the sides, making the height 1 + 2.
    EXPECT_EQ(eval<double>("(function() local r = Geo.Rect(1, 1) r:grow(3) return r.width end)()"), 3);
    EXPECT_EQ(eval<double>("(function() local r = Geo.Rect(1, 1) r:grow(1, 2) return r.height end)()"), 3);

    // 1.5 has a fraction, so it doesn't fit an int32, and a number isn't taken for a string
    // either. With no match left, the message lists the candidates in the order they were
    // registered.
    std::string message = errorOf("Geo.Pick.kinds(1.5)");
    EXPECT_NE(message.find("no overload of 'Pick.kinds' takes (number); candidates: (int32) | (string) | "
                           "(int32, int32) | (Rect)"),
              std::string::npos)
        << message;
}

// Repeats the text as many times as asked; 0 gives an empty string, and a negative count throws so
// that the binding has an exception to translate.
std::string joinTwice(const std::string& text, int times) {
    if (times < 0) throw std::invalid_argument("negative count");
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ClassBuilderTest, FixedStaticFunctionsConvertAndReportLikeBoundOnes) {
    // The function is a template argument here, not a value passed at run time, and must convert
    // and report just like the others.
    StaticClassBuilder(L, "Game", "Text").staticMethod<&joinTwice>("times");
    EXPECT_EQ(eval<std::string>("Game.Text.times('ab', 3)"), "ababab");
    // Only the start of the message is compared, up to the bracket that opens the type details.
    EXPECT_NE(errorOf("Game.Text.times('ab', 'x')").find("test:1: bad argument #2 to 'Text.times' ("),
              std::string::npos);
    EXPECT_EQ(errorOf("Game.Text.times('ab', -1)"), "test:1: negative count");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ClassBuilderTest, StaticClassesEnumsAndNestedTypes) {
    // Static because the binding keeps using its address from the script state, beyond the
    // registration call.
    static int volume = 3;
    enumeration(L, "Geo.Rect", "Kind", {{"plain", 0}, {"fancy", 2}});
    ClassBuilder<Square>(L, "Geo.Rect", "Inner");  // the same class may also be placed elsewhere
    StaticClassBuilder(L, "Game", "Core")
        .staticMethod("add", [](int a, int b) { return a + b; })
        .staticMethod("kind", [](Kind k) { return k == Kind::fancy ? "fancy" : "plain"; })
        .staticField("volume", &volume)
        .staticProperty("version", [] { return std::string("1.0"); })
        .function("count", [](lua_State* L) {
            // The raw function sees just the three script arguments; no class table is put in
            // front of them.
            lua_pushinteger(L, lua_gettop(L));
            return 1;
        });

    EXPECT_EQ(eval<int>("Game.Core.add(2, 3)"), 5);
    EXPECT_EQ(eval<std::string>("Game.Core.kind(Geo.Rect.Kind.fancy)"), "fancy");
    EXPECT_EQ(eval<int>("Game.Core.count(1, 2, 3)"), 3);
    EXPECT_EQ(eval<std::string>("Game.Core.version"), "1.0");
    run("Game.Core.volume = Game.Core.volume + 1");
    EXPECT_EQ(volume, 4);
    EXPECT_NE(errorOf("Game.Core.version = '2'").find("property 'Core.version' is read-only"), std::string::npos);
    EXPECT_TRUE(eval<bool>("rawequal(Geo.Rect.Inner, Geo.Square)"));

    // A nested type registered before its outer class: the class adopts the table.
    enumeration(L, "Geo.Late", "Mode", {{"on", 1}});
    // Filling in the class must keep the Mode entry already in its table. The new object is 1 by
    // 1, so its inherited area is 1.
    ClassBuilder<Tile>(L, "Geo", "Late").base<Rect>().constructor<>();
    EXPECT_EQ(eval<int>("Geo.Late.Mode.on"), 1);
    EXPECT_EQ(eval<double>("Geo.Late():area()"), 1);
}

TEST_F(ClassBuilderTest, RegisteringOverAnotherValueFails) {
    run("Taken = { Thing = 5 }");
    // Thing holds a number, so it can be neither turned into a class nor, in the next check, used
    // as a namespace to put one in.
    EXPECT_THROW(ClassBuilder<Named>(L, "Taken", "Thing"), std::invalid_argument);
    EXPECT_THROW(ClassBuilder<Named>(L, "Taken.Thing", "X"), std::invalid_argument);
    EXPECT_THROW(ClassBuilder<Named>(L, "", "Taken"),
                 std::invalid_argument);  // a plain table, but Named lives elsewhere
    // A refused registration must leave nothing behind on the stack, even though it ends in an
    // exception.
    EXPECT_EQ(lua_gettop(L), 0);
}

// Another folder's own conversion for one class wins over the generic one.
struct Handle {
    int value = 0;
};

}  // namespace

// A specialization has to stand in the template's own namespace and come before its first use, so
// the unnamed namespace is closed around it and opened again after.
template <>
struct Stack<std::shared_ptr<Handle>> {
    // A handle travels as a plain number, with -1 standing for null.
    static void push(lua_State* L, const std::shared_ptr<Handle>& h) { lua_pushnumber(L, h ? h->value : -1); }
    static std::shared_ptr<Handle> check(lua_State* L, int idx) {
        // Each read makes a new object, so handles keep their value but not their identity on the
        // way through Lua.
        auto h = std::make_shared<Handle>();
        h->value = Stack<int>::check(L, idx);
        return h;
    }
    static bool is(lua_State* L, int idx) { return Stack<int>::is(L, idx); }
};

namespace {

TEST_F(StateTest, ExplicitSharedPointerSpecializationWins) {
    // Handle is not registered as a class, so this works only through the conversion above: 21
    // becomes a handle, is doubled and goes back as the number 42.
    StaticClassBuilder(L, "", "Handles").staticMethod("twice", [](std::shared_ptr<Handle> h) {
        h->value *= 2;
        return h;
    });
    EXPECT_EQ(eval<int>("Handles.twice(21)"), 42);
}

}  // namespace
}  // namespace orn::lua

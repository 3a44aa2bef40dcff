#pragma once
// Host-side doubles of the script references: a script table with named functions and a
// function that records its calls, so core behaviour is tested without a Lua state.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/script_references.h"

namespace orn::test {

// A function that records every argument list and answers with `result`.
class FakeFunction : public IOrnFunction {
public:
    using Body = std::function<CallResult(const Values&)>;
    explicit FakeFunction(Body body = nullptr) : mBody(std::move(body)) {}

    CallResult call(const Values& p) override {
        if (mCleared) return std::nullopt;
        calls.push_back(p);
        return mBody ? mBody(p) : CallResult(Values{});
    }
    void clear() override { mCleared = true; }
    bool cleared() const { return mCleared; }

    std::vector<Values> calls;

private:
    Body mBody;
    bool mCleared = false;
};

// Stands in for a script table: string-keyed fields and named functions. Its data is a
// token object of its own, so the convention's first argument can be checked (and the
// calls its functions record do not hold the table itself).
class FakeTable : public IOrnTable {
public:
    bool isValid() const override { return !mCleared; }
    bool isScriptTable() const override { return !mCleared; }
    const Value& getData() const override {
        static const Value none;
        return mCleared ? none : mDataValue;
    }
    int32_t getCount() const override { return static_cast<int32_t>(fields.size()); }
    Value getValue(const std::string& key) const override {
        auto it = fields.find(key);
        return it == fields.end() ? Value() : it->second;
    }
    void setValue(const std::string& key, const Value& value) override {
        if (value.isNil())
            fields.erase(key);
        else
            fields[key] = value;
    }
    void addValue(const std::string& key, const Value& value) override { setValue(key, value); }
    bool containsValue(const std::string&) const override { return true; }
    bool tryGetValue(const std::string& key, Value& value) const override {
        value = getValue(key);
        return true;
    }
    Value index(const std::string& key) const override { return getValue(key); }
    void setIndex(const std::string& key, const Value& value) override { setValue(key, value); }
    FunctionPtr getTableFunction(const std::string& name) override {
        if (mCleared || name.empty()) return nullptr;
        auto it = functions.find(name);
        return it == functions.end() ? std::make_shared<FakeFunction>([](const Values&) { return std::nullopt; })
                                     : it->second;
    }
    void clear() override { mCleared = true; }

    // Adds a recording function under `name` and returns it.
    std::shared_ptr<FakeFunction> method(const std::string& name, FakeFunction::Body body = nullptr) {
        auto f = std::make_shared<FakeFunction>(std::move(body));
        functions[name] = f;
        return f;
    }

    std::map<std::string, Value> fields;
    std::map<std::string, std::shared_ptr<FakeFunction>> functions;

private:
    std::shared_ptr<HostObject> mData = std::make_shared<HostObject>();
    Value mDataValue{mData};
    bool mCleared = false;
};

}  // namespace orn::test

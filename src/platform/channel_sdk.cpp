#include "platform/channel_sdk.h"

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "engine/scene/send_message.h"
#include "platform/java_classes.h"
#include "platform/java_side.h"

namespace orn::platform {

namespace {

struct EventTarget {
    std::mutex lock;
    std::string objectName;
};

EventTarget& eventTarget() {
    static EventTarget t;
    return t;
}

std::string sdkClass() { return javaAppClass("OrnChannelSDK"); }

// The argument a callback takes, made from the fields Java reported.
Value argumentOf(const std::string& callback, std::vector<std::string> fields) {
    auto field = [&](std::size_t i) { return i < fields.size() ? std::move(fields[i]) : std::string(); };
    if (callback == "onLoginSuccess" || callback == "onSwitchAccountSuccess") {
        auto u = std::make_shared<ChannelSDKUser>();
        u->userId = field(0);
        u->userName = field(1);
        u->token = field(2);
        u->timeStamp = field(3);
        u->errorText = field(4);
        return Value(u);
    }
    if (callback == "onInitFailed" || callback == "onLoginFailed") {
        auto e = std::make_shared<ChannelSDKError>();
        e->text = field(0);
        return Value(e);
    }
    if (callback == "onPaySuccess" || callback == "onPayFailed" || callback == "onPayCancel") {
        auto r = std::make_shared<ChannelSDKPayResult>();
        r->orderId = field(0);
        r->gameOrderId = field(1);
        r->extraParam = field(2);
        return Value(r);
    }
    return Value(field(0));
}

}  // namespace

void ChannelSDK::postFromJava(std::string callback, std::vector<std::string> fields) {
    std::string target;
    {
        std::lock_guard guard(eventTarget().lock);
        target = eventTarget().objectName;
    }
    if (target.empty()) {
        // The fields may hold a token: only the name is logged.
        OrnLog::LogWarning("ChannelSDK: " + callback + " arrived with no listener bound; dropped");
        return;
    }
    nlohmann::json message = nlohmann::json::array({callback});
    for (auto& f : fields) message.push_back(std::move(f));
    engine::SendMessage::post(std::move(target), eventMethod,
                              message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ChannelSDK::setEventTarget(std::string objectName) {
    std::lock_guard guard(eventTarget().lock);
    eventTarget().objectName = std::move(objectName);
}

bool ChannelSDK::raiseFromMessage(const std::string& message) {
    auto parsed = nlohmann::json::parse(message, nullptr, false);
    if (!parsed.is_array() || parsed.empty()) return false;
    std::vector<std::string> fields;
    for (const auto& item : parsed)
        if (!item.is_string())
            return false;
        else
            fields.push_back(item.get<std::string>());
    std::string callback = std::move(fields.front());
    fields.erase(fields.begin());
    return raise(callback, argumentOf(callback, std::move(fields)));
}

bool ChannelSDK::raise(const std::string& callback, const Value& arg) {
    IChannelSDKListener* l = sListener;
    if (!l) return false;
    auto user = arg.objectAs<ChannelSDKUser>();
    auto error = arg.objectAs<ChannelSDKError>();
    auto pay = arg.objectAs<ChannelSDKPayResult>();
    const std::string& text = arg.asString();
    const std::map<std::string, std::function<bool()>> table = {
        {"onInitSuccess", [&] { return l->onInitSuccess(), true; }},
        {"onInitFailed", [&] { return error && (l->onInitFailed(error), true); }},
        {"onLoginSuccess", [&] { return user && (l->onLoginSuccess(user), true); }},
        {"onLoginSuccessDetail", [&] { return l->onLoginSuccessDetail(text), true; }},
        {"onSwitchAccountSuccess", [&] { return user && (l->onSwitchAccountSuccess(user), true); }},
        {"onLoginFailed", [&] { return error && (l->onLoginFailed(error), true); }},
        {"onLogoutSuccess", [&] { return l->onLogoutSuccess(), true; }},
        {"onSuccess", [&] { return l->onSuccess(text), true; }},
        {"onFailed", [&] { return l->onFailed(text), true; }},
        {"onSwitchAccountFailed", [&] { return l->onSwitchAccountFailed(), true; }},
        {"onSwitchAccountCancel", [&] { return l->onSwitchAccountCancel(), true; }},
        {"onPaySuccess", [&] { return pay && (l->onPaySuccess(pay), true); }},
        {"onPayFailed", [&] { return pay && (l->onPayFailed(pay), true); }},
        {"onPayCancel", [&] { return pay && (l->onPayCancel(pay), true); }},
        {"onExitSuccess", [&] { return l->onExitSuccess(), true; }},
        {"onConfigurationChanged", [&] { return l->onConfigurationChanged(text), true; }},
    };
    auto found = table.find(callback);
    return found != table.end() && found->second();
}

void ChannelSDK::pay(const std::shared_ptr<ChannelSDKOrder>& order) {
    if (!order || order->gameOrderId.empty() || order->amount < 1 || order->count < 1)
        throw std::invalid_argument("pay: an order needs a game order id, an amount and a count of at least 1");
    sLastOrder = order;
    if (!JavaSide::current().headless()) {
        javaVoid(
            sdkClass(), "pay",
            {order->gameOrderId, order->productId, order->productName, order->amount, order->count, order->extraParam});
        return;
    }
    auto result = std::make_shared<ChannelSDKPayResult>();
    result->orderId = "headless-" + std::to_string(++sPayments);
    result->gameOrderId = order->gameOrderId;
    result->extraParam = order->extraParam;
    if (!payOutcome.empty()) raise(payOutcome, Value(result));
}

void ChannelSDK::submitRoleData(const std::shared_ptr<ChannelSDKRole>& role) {
    if (!role) throw std::invalid_argument("submitRoleData: no role");
    sLastRole = role;
    if (!JavaSide::current().headless())
        javaVoid(sdkClass(), "submitRoleData",
                 {role->roleId, role->roleName, role->roleLevel, role->serverId, role->serverName});
}

bool ChannelSDK::isSupportFunction(ChannelSDKFunctionType type) {
    if (!JavaSide::current().headless()) return javaBool(sdkClass(), "isSupportFunction", {int32_t(type)});
    return sSupported.count(type) > 0;
}

void ChannelSDK::showToolBar(ChannelSDKToolBarPlace place) {
    if (place < ChannelSDKToolBarPlace::TopLeft || place > ChannelSDKToolBarPlace::BottomRight)
        throw std::invalid_argument("showToolBar: no such place " + std::to_string(int(place)));
    if (!JavaSide::current().headless()) javaVoid(sdkClass(), "showToolBar", {int32_t(place)});
    sToolBarPlace = place;
}

void ChannelSDK::hideToolBar() {
    if (!JavaSide::current().headless()) javaVoid(sdkClass(), "hideToolBar");
    sToolBarPlace.reset();
}

void ChannelSDK::setSupported(ChannelSDKFunctionType type, bool supported) {
    if (supported)
        sSupported.insert(type);
    else
        sSupported.erase(type);
}

void ChannelSDK::reset() {
    payOutcome = "onPaySuccess";
    sSupported.clear();
    sLastOrder.reset();
    sLastRole.reset();
    sToolBarPlace.reset();
    sPayments = 0;
}

}  // namespace orn::platform

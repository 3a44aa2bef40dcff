#pragma once

#include <cstdint>
#include <string>

#include "engine/host_object.h"

namespace orn::engine {

// A list of rendering commands that cameras run at one of their events. The headless engine
// draws nothing, so a buffer keeps its name and counts how often a camera ran it.
class CommandBuffer : public HostObject {
public:
    explicit CommandBuffer(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int64_t executionCount() const { return executions_; }
    void execute() { ++executions_; }

private:
    std::string name_;
    int64_t executions_ = 0;
};

}  // namespace orn::engine

#pragma once
// Host callables made from script functions: the four delegate operations the boot installs
// into DelegateProxy, so framework code can turn a script function into a host callable and
// take it out again without knowing the script host.

namespace orn {

void installScriptDelegates();

}  // namespace orn

#pragma once
// Named methods a behaviour offers to delayed and repeating calls. The name is looked up once, when
// the call is scheduled; the schedule then holds a plain function pointer.
#include <span>
#include <string_view>

namespace engine {

class Behaviour;

struct MethodEntry {
  std::string_view name;
  void (*call)(Behaviour&);
};

template <class M>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
  using type = C;
};

// Bind<&GameManager::GameTimerCounter>("GameTimerCounter")
template <auto M>
constexpr MethodEntry Bind(std::string_view name) {
  using C = typename MemberClass<decltype(M)>::type;
  return {name, [](Behaviour& b) { (static_cast<C&>(b).*M)(); }};
}

using MethodTable = std::span<const MethodEntry>;

}  // namespace engine

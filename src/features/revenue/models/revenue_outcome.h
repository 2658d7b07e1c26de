#pragma once

namespace oravela {

// How a revenue wizard ended. Only `created` is a revenue the clinic can count on: a budget stored but not
// approved (the approval failed, or the service did not say which budget it stored) and a draft are told
// apart so nobody is told "Receita criada com sucesso!" for them. `unconfirmed`: the wizard was left after a save
// whose answer was lost, so the service may hold it.
enum class RevenueOutcome { none, created, createdUnapproved, draftSaved, unconfirmed };

// Something was or may be stored (the caller reloads what it shows).
inline bool revenueStoredSomething(RevenueOutcome outcome) { return outcome != RevenueOutcome::none; }

} // namespace oravela

#pragma once

// The payment model of new revenue (simple or hybrid) and how it becomes a budget's payment keys; the
// revenue wizards build on it.
#include "features/budgets/models/revenue_payment_data.h"

#pragma once

namespace oravela {

// The icon of a navigation entry or settings tab, named by what it shows; the shell draws it.
enum class NavIcon {
    none,
    dashboard,
    reports,
    copilot,
    patients,
    agenda,
    tasks,
    crm,
    network,
    whatsapp,
    automations,
    financial,
    receipts,
    chargebacks,
    fiscal,
    referral,
    stock,
    timeClock,
    profile,
    roadmap,
    platformAdmin,
    settings,
    lock,
    logout,
    tune,
    collapse,
    pin,
    menu,
    eyeOff,
    lockOpen,
    clinic,
    team,
    services,
    documents,
    legal,
    forms,
    payments,
    signature,
    integrations,
};

} // namespace oravela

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
    // The CRM module's sub-navigation.
    leadList,
    openRegistrations,
    leadFunnel,
    patientFunnel,
    insights,
    adCampaigns,
    quickReplies,
    conversations,
    analytics,
    // The time clock's sub-navigation.
    table,
    // The platform administration's sub-navigation.
    building,
    school,
};

} // namespace oravela

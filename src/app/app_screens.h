#pragma once

#include "core/screens/screen_registry.h"
#include "core/state/provider.h"
#include "features/medical_records/medical_record_slots.h"

namespace oravela {

// Every feature's screens, gathered once per scope.
extern const Provider<ScreenRegistry> screenRegistryProvider;

class SettingsTabRegistry;

// The settings tabs other features fill, added through their own register…SettingsTabs (or here, for a
// feature the settings page cannot be included by).
void addFeatureSettingsTabs(SettingsTabRegistry& tabs);

// Fills `registry` with the screens of every feature of the program.
void registerFeatureScreens(ScreenRegistry& registry);

// Starts the loads of the screen named `screen`, for those that can begin them before their page is built
// (a session's first page, built once the shell around it is up).
void prefetchScreenData(const QString& screen);

class ProviderScope;

// The appointment form's "Quem paga" and the appointment detail's insurance block and money, filled into their
// slots.
void installInsuranceHooks(ProviderScope& scope);
// The patient's prescriptions in the appointment detail's "Receitas".
void installAppointmentPrescriptionsSlot(ProviderScope& scope);

class OravelaApp;

// The features' layers over the whole window, above what screen captures photograph.
void addFeatureAppLayers(OravelaApp& app);

// What the clinical record page holds of the other modules (its tabs, side panels and actions).
MedicalRecordSlots programMedicalRecordSlots();

} // namespace oravela

#pragma once

#include "core/routing/route_state.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The values of a settings address ("/configuracoes?tab=...") that tab contents are given.
struct SettingsRouteInputs
{
    // The requested slug as the address says it ("geral" when absent), before any alias.
    QString tab = QStringLiteral("geral");
    std::optional<QString> accessTab;
    std::optional<QString> whatsappTab;
    std::optional<QString> member;
    std::optional<QString> procedure;
    // True only when "editar" is exactly "1".
    bool edit = false;
    // "nova": the name of a procedure to create.
    std::optional<QString> newProcedure;

    static SettingsRouteInputs fromRoute(const RouteState& state);
    // The WhatsApp configuration's sub-tab: "whatsapp_tab", else "instancias".
    QString whatsappSubTab() const;
    bool operator==(const SettingsRouteInputs&) const = default;
};

// Builds the content of one settings tab inside `parent`, from the page's address.
using SettingsTabBuilder = std::function<QWidget*(const SettingsRouteInputs& inputs, QWidget* parent)>;
// Hands a new address of the tab's own slug to the content it built (another sub-tab, say), so what it
// loaded stays; false: the content is built again.
using SettingsTabUpdater = std::function<bool(QWidget* content, const SettingsRouteInputs& inputs)>;

// What the print tab ("impressoes") shows of the feature that owns the print templates; empty parts are
// left out (the tab then holds the branding and the wristbands alone).
struct PrintTabParts
{
    // The "Modelos" list, under the clinic's branding.
    std::function<QWidget*(QWidget* parent)> templates;
    // Opens a template in its builder; ends when the user leaves it.
    std::function<QCoro::Task<>(QString templateId)> openBuilder;
};

// Which content each settings slug shows. The settings feature fills in its own tabs; another feature adds
// the tabs it owns from its public header, the way it adds its screens:
//
//     void registerProceduresSettingsTabs(SettingsTabRegistry& tabs)
//     {
//         tabs.add(QStringLiteral("procedimentos"), [](const SettingsRouteInputs& in, QWidget* parent) {
//             return new ProceduresSettingsTab(in.procedure, in.edit, in.newProcedure, parent);
//         });
//     }
//
// and the program calls that function next to registerSettingsScreens (src/app/app_screens.cpp). A slug
// without content shows the page's "Em breve" placeholder.
class SettingsTabRegistry
{
public:
    // Throws std::logic_error when `slug` already has content.
    void add(const QString& slug, SettingsTabBuilder builder, SettingsTabUpdater updater = {});
    bool contains(const QString& slug) const { return m_builders.contains(slug); }
    // The content of `slug` built inside `parent`, or nullptr when the slug has none.
    QWidget* build(const QString& slug, const SettingsRouteInputs& inputs, QWidget* parent) const;
    // Whether `content` of `slug` took the new inputs in place.
    bool update(const QString& slug, QWidget* content, const SettingsRouteInputs& inputs) const;

    void setPrintTabParts(PrintTabParts parts) { m_printTab = std::move(parts); }
    const PrintTabParts& printTabParts() const { return m_printTab; }

private:
    QHash<QString, SettingsTabBuilder> m_builders;
    QHash<QString, SettingsTabUpdater> m_updaters;
    PrintTabParts m_printTab;
};

} // namespace oravela

/*
 * Turns a settings address into plain values and keeps, by slug, the functions that build a tab's
 * content or refresh it in place. A caller can try update() on content it already holds and fall
 * back to build() when that answers false. Both lookups treat an unknown slug as a normal answer,
 * while adding one twice throws.
 */
#include "features/settings/settings_tab_registry.h"

#include <stdexcept>

namespace oravela {

SettingsRouteInputs SettingsRouteInputs::fromRoute(const RouteState& state)
{
    SettingsRouteInputs inputs;
    inputs.tab = state.queryOr(QStringLiteral("tab"), QStringLiteral("geral"));
    inputs.accessTab = state.query(QStringLiteral("access_tab"));
    inputs.whatsappTab = state.query(QStringLiteral("whatsapp_tab"));
    inputs.member = state.query(QStringLiteral("member"));
    inputs.procedure = state.query(QStringLiteral("procedure"));
    inputs.edit = state.query(QStringLiteral("editar")) == QStringLiteral("1");
    inputs.newProcedure = state.query(QStringLiteral("nova"));
    return inputs;
}

QString SettingsRouteInputs::whatsappSubTab() const { return whatsappTab.value_or(QStringLiteral("instancias")); }

void SettingsTabRegistry::add(const QString& slug, SettingsTabBuilder builder, SettingsTabUpdater updater)
{
    // Checked before inserting, since QHash::insert would silently replace the first builder.
    if (m_builders.contains(slug))
        throw std::logic_error("settings tab added twice: " + slug.toStdString());
    m_builders.insert(slug, std::move(builder));
    if (updater)
        m_updaters.insert(slug, std::move(updater));
}

bool SettingsTabRegistry::update(const QString& slug, QWidget* content, const SettingsRouteInputs& inputs) const
{
    const auto found = m_updaters.constFind(slug);
    // The tests run in this order so that null content or a slug without an updater gives false
    // before anything is called.
    return content && found != m_updaters.cend() && (*found)(content, inputs);
}

QWidget* SettingsTabRegistry::build(const QString& slug, const SettingsRouteInputs& inputs, QWidget* parent) const
{
    const auto found = m_builders.constFind(slug);
    return found == m_builders.cend() ? nullptr : (*found)(inputs, parent);
}

} // namespace oravela

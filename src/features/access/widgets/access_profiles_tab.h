#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

struct AccessProfilesTabActions
{
    std::function<void()> create;
    std::function<void(const QJsonObject&)> edit;
    std::function<void(const QJsonObject&)> remove;
};

// "Perfis": the clinic's own access profiles as cards (name, how many permissions, which units), each with
// "Editar" and "Excluir"; a tap edits.
class AccessProfilesTab : public QWidget
{
    Q_OBJECT

public:
    AccessProfilesTab(AccessProfilesTabActions actions, QWidget* parent = nullptr);

    void setProfiles(bool loading, const JsonList& profiles);

private:
    QWidget* profileCard(const QJsonObject& profile, QWidget* parent);

    AccessProfilesTabActions m_actions;
    JsonList m_profiles;
    bool m_loading = true;
    bool m_shown = false;
    QStackedWidget* m_faces;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

// "12 permissões · Todas as clínicas".
QString accessProfileSubtitle(const QJsonObject& profile);

} // namespace oravela

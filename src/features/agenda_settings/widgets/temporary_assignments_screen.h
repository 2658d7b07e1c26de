#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class CountBadge;
class PageScaffold;

// "Substituições temporárias": who covers whose agenda in a period; new ones through a form, removal
// after a question.
class TemporaryAssignmentsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TemporaryAssignmentsScreen(QWidget* parent = nullptr);

    const JsonList& assignments() const { return m_assignments; }
    CountBadge* countBadge() const { return m_badge; }
    bool isLoading() const { return m_loading; }
    void openForm();

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    QCoro::Task<> load();
    QCoro::Task<> showForm();
    void remove(const QString& id, QAbstractButton* button);
    void redraw();
    QWidget* card(const QJsonObject& assignment);

    JsonList m_assignments;
    JsonList m_members;
    bool m_loading = true;
    bool m_failed = false;
    // Reads may overlap ("Atualizar" over a shown list, a removal's reread): only the newest one is shown.
    int m_loadRound = 0;
    QSet<QString> m_removing;
    PageScaffold* m_scaffold;
    QWidget* m_badgeSlot = nullptr;
    CountBadge* m_badge = nullptr;
    AppCreateButton* m_create = nullptr;
    QPushButton* m_createFirst = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
};

} // namespace oravela

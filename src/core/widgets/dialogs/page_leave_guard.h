#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// The page form's twin of UnsavedChangesPopScope: a routed page is left through its own buttons rather
// than closed, so it asks "Descartar alterações?" there before going. The texts the fields hold when
// `recordBaseline` runs (a loaded record already shown) are the starting point; a field that appears
// later counts as changed once it holds any text.
class PageLeaveGuard : public QObject
{
    Q_OBJECT

public:
    PageLeaveGuard(QWidget* page, std::function<QList<QObject*>()> fields);

    void recordBaseline();
    bool hasBaseline() const { return m_recorded; }
    bool isDirty() const;
    // True when the page may go now: nothing was typed, or the user chose to discard it.
    QCoro::Task<bool> mayLeave();

private:
    QPointer<QWidget> m_page;
    std::function<QList<QObject*>()> m_fields;
    QHash<const QObject*, QString> m_baseline;
    bool m_recorded = false;
    bool m_asking = false;
};

} // namespace oravela

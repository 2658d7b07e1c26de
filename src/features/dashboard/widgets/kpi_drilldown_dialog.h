#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace oravela {

class Debouncer;
class DrilldownItemsDialog;

// What a key-figure card opens.
struct KpiDrilldownRequest
{
    QString kpiKey;
    QString title;
    QString iconName;
    QColor color;
    QString fallbackRoute;
};

// Loads the records behind a key figure into the list dialog and searches them (400 ms after the last
// key). A load started before a newer one is dropped when it answers late.
class KpiDrilldownDialog final : public QObject
{
    Q_OBJECT

public:
    KpiDrilldownDialog(QWidget* context, KpiDrilldownRequest request);
    ~KpiDrilldownDialog() override;

    static QCoro::Task<> show(QWidget* context, KpiDrilldownRequest request);
    DrilldownItemsDialog* dialog() const { return m_dialog; }

private:
    void load();
    // `search` is the text the reply answers, which the field may no longer hold.
    void apply(const QJsonObject& reply, const QString& search);
    void showFirstLoadFailure();
    QString query() const;

    KpiDrilldownRequest m_request;
    QPointer<DrilldownItemsDialog> m_dialog;
    quint64 m_generation = 0;
    bool m_hasReply = false;
    std::unique_ptr<Debouncer> m_debouncer;
};

} // namespace oravela

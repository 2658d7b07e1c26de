#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The machines' receivables on a narrow window: a card with one row per receivable (its box first when
// receivables can be ticked, the patient with the net amount, when and by which machine it lands, what it
// refers to with gross and fee, and its situation), a line between rows. A tap on a pending row flips its tick.
class CardReceivableCompactList final : public QWidget
{
    Q_OBJECT

public:
    explicit CardReceivableCompactList(QWidget* parent = nullptr);

    void setRows(const JsonList& receivables, const QSet<QString>& chosen, bool ticks);

Q_SIGNALS:
    void toggled(const QJsonObject& receivable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRow(const QJsonObject& receivable, bool ticked, bool ticks);

    QVBoxLayout* m_rows;
};

} // namespace oravela

#pragma once

#include "domain/appointments/appointment_detail_rules.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace oravela {

// The bottom row of the appointment detail: the main call to action, two quick actions, "Editar", the
// rest under "Mais ações", and "Fechar". Narrower than 640 px the labels shorten and the quick actions,
// "Editar" and "Mais ações" become icon buttons.
class DetailActionsBar final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailActionsBar(QWidget* parent = nullptr);

    void setPlan(const DetailActionsPlan& plan);
    bool isStacked() const { return m_stacked; }

signals:
    void actionChosen(AppointmentDetailAction action);
    void recordRequested();
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QHBoxLayout* buildStrip();
    void fitStrip();
    void openMore(QWidget* anchor);
    QList<DetailActionEntry> moreEntries() const;

    DetailActionsPlan m_plan;
    QHBoxLayout* m_row = nullptr;
    bool m_stacked = false;
    // The compact primary button and its whole compact label, cut with "…" to the button's width.
    QPushButton* m_compactLead = nullptr;
    QScrollArea* m_strip = nullptr;
    QString m_compactLabel;
};

} // namespace oravela

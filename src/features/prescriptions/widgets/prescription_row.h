#pragma once

#include "core/widgets/foundation/pressable_widget.h"

#include <QJsonObject>

class QAbstractButton;

namespace oravela {

class ClinicClock;

// One prescription of the list: its title with the type, origin and signature badges, the date, time and
// authors, the tags, and at the right the actions ("Pedir assinatura" and the menu) for a user who may
// manage, else only "Copiar texto". Tapping it, or Enter or Space while it holds the focus, opens the
// prescription.
class PrescriptionRow : public PressableWidget
{
    Q_OBJECT

public:
    // `compact`: the signature request is an icon (windows under 700 px).
    PrescriptionRow(const QJsonObject& prescription, bool canManage, bool compact, const ClinicClock& clock,
        QWidget* parent = nullptr);

    const QJsonObject& prescription() const { return m_prescription; }
    QAbstractButton* menuButton() const { return m_menu; }

Q_SIGNALS:
    void opened();
    void copyRequested();
    void signatureRequested();
    void menuRequested(QAbstractButton* anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildTitleLine();
    QWidget* buildTrailing(bool canManage, bool compact);

    QJsonObject m_prescription;
    QAbstractButton* m_menu = nullptr;
};

} // namespace oravela

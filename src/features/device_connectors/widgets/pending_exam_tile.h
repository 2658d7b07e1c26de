#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QBoxLayout;

namespace oravela {

class ClinicClock;

// A document that waits for its patient: what it is and what it says of the patient, with "Escolher
// paciente" and "Descartar"; under 420 px the other actions fold into "Mais ações" under the texts.
class PendingExamTile : public QWidget
{
    Q_OBJECT

public:
    PendingExamTile(const QJsonObject& deviceImport, const ClinicClock& clock, std::function<void()> choosePatient,
        std::function<void()> discard, QWidget* parent = nullptr);

    static constexpr int wideWidth = 420;
    bool isWide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* wideActions();
    QWidget* narrowActions();
    void openDocument() const;

    QString m_download;
    std::function<void()> m_choose;
    std::function<void()> m_discard;
    QBoxLayout* m_layout;
    QWidget* m_wide;
    QWidget* m_narrow;
};

} // namespace oravela

#pragma once

#include "core/api/retried_write.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class BusySpinner;
class CertificatePfxPickButton;
class MemberAccessSection;

// A member's signing certificate on the service: stored, replaced or removed at once (not by the section's
// save). The certificate's password is only sent, never kept after a success.
class MemberCertificateBlock : public QWidget
{
    Q_OBJECT

public:
    MemberCertificateBlock(MemberAccessSection& section, QWidget* parent = nullptr);

    QLabel* statusLabel() const { return m_status; }
    QLabel* statusIcon() const { return m_statusIcon; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* pickButton() const;
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* submitButton() const { return m_submit; }

private:
    void refresh();
    void replacePickButton(const QString& label);
    QCoro::Task<> pick();
    QCoro::Task<> submit();
    QCoro::Task<> remove();

    struct PickedPfx
    {
        QString name;
        QByteArray bytes;
    };

    MemberAccessSection& m_section;
    std::optional<PickedPfx> m_picked;
    bool m_busy = false;
    // The same upload asked again after a lost answer goes under its first key.
    RetriedWrite<QStringList> m_uploads;
    RetriedWrite<qint64> m_removals;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_remove = nullptr;
    QWidget* m_pickSlot = nullptr;
    CertificatePfxPickButton* m_pick = nullptr;
    QLineEdit* m_password = nullptr;
    BusySpinner* m_spinner = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace oravela

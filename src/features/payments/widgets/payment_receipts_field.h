#pragma once

#include "core/widgets/files/file_picker.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace oravela {

// Up to three receipt files (images or PDF, 10 MB each) kept in memory until the payment is confirmed.
class PaymentReceiptsField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxFiles = 3;
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;

    explicit PaymentReceiptsField(QWidget* parent = nullptr);

    const QList<ChosenFile>& files() const { return m_files; }
    void setLocked(bool locked);

private:
    void pick();
    void take(const QList<ChosenFile>& picked);
    void showFiles();

    QList<ChosenFile> m_files;
    bool m_locked = false;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QPushButton* m_attach;
};

} // namespace oravela

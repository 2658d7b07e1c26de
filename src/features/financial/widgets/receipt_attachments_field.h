#pragma once

#include "core/widgets/files/file_picker.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class FlowLayout;

// The files a financial dialog sends with its entry or payment (invoices, receipts): "Anexar" picks images
// and PDFs, at most three in all and 10 MB each; each file shows as a chip that can be removed.
class ReceiptAttachmentsField : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxFiles = 3;
    static constexpr qint64 maxFileBytes = 10'485'760;

    explicit ReceiptAttachmentsField(const QString& caption, QWidget* parent = nullptr);

    const QList<ChosenFile>& files() const { return m_files; }
    QPushButton* attachButton() const { return m_attach; }
    // Locked while a save runs: nothing can be added or removed.
    void setLocked(bool locked);

Q_SIGNALS:
    void filesChanged();

private:
    void pick();
    void take(const QList<ChosenFile>& picked);
    void removeAt(int index);
    void showFiles();

    QList<ChosenFile> m_files;
    QPushButton* m_attach;
    QWidget* m_chips;
    FlowLayout* m_chipLayout;
    bool m_locked = false;
};

} // namespace oravela

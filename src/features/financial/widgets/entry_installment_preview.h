#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace oravela {

// The new entry's instalments as they would be created from what is typed: a heading and one row per
// instalment, or a hint while something needed is missing.
class EntryInstallmentPreview : public QFrame
{
    Q_OBJECT

public:
    explicit EntryInstallmentPreview(QWidget* parent = nullptr);

    void setInputs(const QString& amountText, const QString& countText, const QString& dueText);
    QString heading() const;
    // "Parcela 1 — 31/01/2025 · R$ 33,33" per row.
    QStringList rowTexts() const;

private:
    QLabel* m_heading;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QWidget* m_scroll;
    QStringList m_rowTexts;
};

} // namespace oravela

#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

class AppIconButton;

// One expense paid in instalments: what was paid of how many, the total and what is still open; opened,
// each instalment with its day, amount and state.
class InstallmentSeriesTile : public QWidget
{
    Q_OBJECT

public:
    explicit InstallmentSeriesTile(const QJsonObject& series, QWidget* parent = nullptr);

    bool isExpanded() const;
    AppIconButton* header() const { return m_header; }

Q_SIGNALS:
    // "Reparcelar o que falta": the open instalments are to be split again.
    void resplitRequested(const QJsonObject& series);

private:
    QWidget* buildRows(const QJsonObject& series);

    AppIconButton* m_header;
    QWidget* m_rows;
};

} // namespace oravela

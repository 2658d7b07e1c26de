#pragma once

#include <QLineEdit>

class QAction;

namespace oravela {

// The search field of the filter bar: a search icon in front and, while there is text, a clear button
// ("Limpar busca") at the end. Embedded in the bar's merged card it drops its border.
class FilterBarSearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit FilterBarSearchField(QWidget* parent = nullptr);

    void setEmbedded(bool embedded);
    bool isEmbedded() const { return m_embedded; }
    QAction* clearAction() const { return m_clear; }

Q_SIGNALS:
    void clearRequested();
    // A mouse press anywhere on the field (the bar expands on it).
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QAction* m_clear;
    bool m_embedded = false;
};

} // namespace oravela

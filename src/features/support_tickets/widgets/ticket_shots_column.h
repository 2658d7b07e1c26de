#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QStackedWidget;

namespace oravela {

// The composer's captures: the selected one large, a strip of thumbnails from two on, and "Marcar",
// "Remover" and "Outra tela"; without captures, "Nenhum print anexado." and "Fotografar uma tela".
class TicketShotsColumn : public QWidget
{
    Q_OBJECT

public:
    explicit TicketShotsColumn(QWidget* parent = nullptr);

    // The marked PNGs in order; the selection is kept inside the list.
    void setShots(const QList<QByteArray>& pngs, bool full);
    void setSubmitting(bool submitting);
    qsizetype selected() const { return m_selected; }
    void select(qsizetype index);
    // At most 220 px on compact windows, else 55% of the window's height.
    void setMaxPictureHeight(int height);

    QPushButton* markButton() const { return m_mark; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* anotherButton() const { return m_another; }
    QPushButton* photographButton() const { return m_photograph; }
    QList<QPushButton*> thumbnails() const { return m_thumbs; }

Q_SIGNALS:
    void markRequested(qsizetype index);
    void removeRequested(qsizetype index);
    void captureRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildEmpty();
    QWidget* buildShots();
    void renderSelection();
    void renderPicture();

    QList<QPixmap> m_pictures;
    QList<QPushButton*> m_thumbs;
    qsizetype m_selected = 0;
    bool m_full = false;
    bool m_submitting = false;
    int m_maxPictureHeight = 220;
    QStackedWidget* m_pages;
    QLabel* m_heading = nullptr;
    QLabel* m_picture = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripRow = nullptr;
    QPushButton* m_mark = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_another = nullptr;
    QPushButton* m_photograph = nullptr;
};

} // namespace oravela

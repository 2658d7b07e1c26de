#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

// "Captura de tela": the annotated PNG shown whole (at most 220 px high) with "Editar desenho" and "Remover".
class ScreenshotPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenshotPreview(QWidget* parent = nullptr);

    void setPng(const QByteArray& png);
    QPushButton* editButton() const { return m_edit; }
    QPushButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void editRequested();
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderPicture();

    QPixmap m_picture;
    QLabel* m_image;
    QPushButton* m_edit;
    QPushButton* m_remove;
};

} // namespace oravela

#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace oravela {

// The builder's live picture of the form as a respondent will see it: welcome, description, every
// question drawn by its type, "Enviar" and the thank-you text. It reacts to nothing and keeps no answer;
// only its header's "Abrir em nova aba" (for a form with a link) opens the public page.
class FormBuilderPreview : public QWidget
{
    Q_OBJECT

public:
    explicit FormBuilderPreview(QWidget* parent = nullptr);

    struct Content
    {
        QString description;
        JsonList questions;
        QString slug;
        QString thankYou;
        QString welcome;
    };
    void show(const Content& content);

Q_SIGNALS:
    void openRequested(const QString& slug);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    // The box's colours follow the theme.
    void applyColors();

    QWidget* m_header = nullptr;
    QWidget* m_open = nullptr;
    QScrollArea* m_scroll = nullptr;
    QString m_slug;
};

} // namespace oravela

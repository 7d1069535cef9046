#include "app/MainUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plantora"));
    TQRYMainForm form;
    form.show();
    return app.exec();
}

// Printing: a print dialog, then a document of pages drawn with a QPainter.
// The painter's origin is the top-left corner of the printable area and its
// device reports the resolution (logicalDpiX/Y), so drawing code can map
// its own units onto the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend.h"

class QImage;
class QPainter;

namespace platform {

// The printable area of a page in whole millimetres, as the device reports it.
struct PrintableArea {
    int widthMm = 0;
    int heightMm = 0;
};

// One document being printed.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Starts the next page; its painter, or null when the page could not be
    // started.  The painter stays valid until the next StartPage or
    // EndDocument.
    virtual QPainter* StartPage() = 0;
    virtual void EndPage() = 0;
    // Finishes the document; false when it could not be completed.
    virtual bool EndDocument() = 0;
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Shows the print dialog (no page range, no selection, no printing to a
    // file); false when the user cancelled.
    virtual bool ChoosePrinter() = 0;
    // The printable area of the chosen printer's page.
    virtual PrintableArea Area() const = 0;
    // Starts a document of that name; null when it cannot be started.
    virtual std::unique_ptr<PrintJob> StartDocument(const std::u16string& name) = 0;
};

// The real backend: one whose dialog is always cancelled (the program
// installs the Qt target).
template <>
PrintTarget& RealBackend<PrintTarget>();

// Qt print support: QPrintDialog and the chosen QPrinter at high resolution.
// Needs a QApplication.
std::unique_ptr<PrintTarget> CreateQtPrintTarget();
// Prints into a PDF file with pages of the given size and no margins; its
// "dialog" always confirms.  Needs a QGuiApplication.
std::unique_ptr<PrintTarget> CreatePdfPrintTarget(const std::string& pdfPath, int widthMm,
                                                  int heightMm);

// Test target: each page is an image (white, at `dotsPerMm`), kept with the
// document's name.
class ImagePrintTarget final : public PrintTarget {
public:
    ImagePrintTarget(int widthMm, int heightMm, int dotsPerMm = 4);
    ~ImagePrintTarget() override;

    bool ChoosePrinter() override;
    PrintableArea Area() const override;
    std::unique_ptr<PrintJob> StartDocument(const std::u16string& name) override;

    bool confirm = true;        // what ChoosePrinter answers
    bool canStart = true;       // false: StartDocument fails
    int dialogs = 0;            // ChoosePrinter calls
    std::vector<std::u16string> documents;  // names of the started documents
    std::vector<QImage> pages;  // every page of every document, in order
    int finishedDocuments = 0;

private:
    class Job;
    PrintableArea area_;
    int dotsPerMm_;
};

}  // namespace platform

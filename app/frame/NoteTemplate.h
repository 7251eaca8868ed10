// The single-document template: it makes the program's one document and its frame with the first
// note view, and never a second of either. It owns both; the frame goes before the document, so the
// views store the current note while the document still holds it.
#pragma once

#include <memory>
#include <string>

namespace ui {
class Application;
}

class CJextoDoc;
class CMainFrame;
class DocumentHost;
class ProgramServices;

class CNoteTemplate {
public:
    // The document is made on the host, the frame with the services; the frame made first becomes
    // the program's main frame.
    // REQUIRES: all three outlive the template.
    CNoteTemplate(DocumentHost& host, ProgramServices& services, ui::Application& program);
    ~CNoteTemplate();
    CNoteTemplate(const CNoteTemplate&) = delete;
    CNoteTemplate& operator=(const CNoteTemplate&) = delete;

    // The document, made with its frame on the first call; the path is never opened (the document
    // opens the note file itself). Null, after "Failed to create empty document.", when the frame
    // cannot be made.
    CJextoDoc* OpenDocumentFile(const std::string& path, bool makeVisible);

    CMainFrame* GetFrame() const { return m_frame.get(); }
    // The document once it is open with its frame made, null before and after.
    CJextoDoc* GetDocument() const { return m_open; }
    // The frame and then the document go.
    void CloseAll();
    // Only the document goes, which closes the note file; the frame stays as it is, for a process
    // that ends without touching its windows.
    void CloseDocument();

private:
    DocumentHost& m_host;
    ProgramServices& m_services;
    ui::Application& m_program;
    std::unique_ptr<CJextoDoc> m_document;
    CJextoDoc* m_open = nullptr;
    std::unique_ptr<CMainFrame> m_frame;
};

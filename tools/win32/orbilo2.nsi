; The Windows installer for Orbilo2, built with Debian's NSIS by `make windows-installer`:
;   makensis -DVERSION=2.3 -DDEPLOY_DIR=build-windows/deploy -DICON=src/resources/orbilo2.ico \
;            -DOUT_FILE=build-windows/Orbilo2-2.3-setup.exe tools/win32/orbilo2.nsi
; Installs the deploy folder for all users, with a Start-menu shortcut and an uninstaller that
; removes what was installed but keeps the user's settings (the program's own registry key).
; Silent with /S. Builds on a POSIX host: the uninstall list is made with find(1).

!ifndef VERSION | DEPLOY_DIR | OUT_FILE | ICON
  !error "Pass -DVERSION=... -DDEPLOY_DIR=... -DOUT_FILE=... -DICON=... to makensis"
!endif

; The program is 64-bit only, so the installer is too: it runs natively, sees the 64-bit
; Program Files and registry, and needs no 32-bit Wine to be tested.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Orbilo2"
!define PUBLISHER "Pelliton"
!define EXE "orbilo2.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The program's start-at-log-in value; it goes with the program.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT} ${VERSION}"
; The line along the bottom of every page names the program rather than the tool.
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; A later install goes where the first one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

; File properties of setup.exe: Windows wants four numbers.
!searchparse /noerrors "${VERSION}.0.0.0" "" V1 "." V2 "." V3 "." V4 "."
VIProductVersion "${V1}.${V2}.${V3}.${V4}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The last page offers to start the program, ticked. Started by the installer itself it
; would run with the installer's administrator rights (and keep its settings machine-wide),
; so the desktop's shell starts it, as the user who is logged in. A silent install shows no
; pages and starts nothing.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Run ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsLoggedInUser
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The uninstaller deletes the files and folders that are in the deploy folder now, one by one,
; so that anything else a user put into the install folder stays: files first, then folders
; deepest first (a folder that is not empty then stays too). On a POSIX host makensis turns
; every backslash in a command into a slash, so awk makes them (92) and the quotes (34); a name
; with a quote or a dollar sign stops the build rather than make a wrong line.
!define TO_NSIS `awk 'index($0, "$") || index($0, sprintf("%c", 34)) { \
    print "orbilo2.nsi: a file name with $ or a quote: " $0 > "/dev/stderr"; bad = 1 } \
  { p = substr($0, 3); gsub("/", sprintf("%c", 92), p); \
    printf "%s %c$INSTDIR%c%s%c%c", what, 34, 92, p, 34, 10 } END { exit bad }'`
!tempfile UNINSTALL_LIST
!system `cd "${DEPLOY_DIR}" && { find . -type f | LC_ALL=C sort | ${TO_NSIS} what=Delete && \
  find . -mindepth 1 -type d | LC_ALL=C sort -r | ${TO_NSIS} what=RMDir; } > "${UNINSTALL_LIST}"` = 0

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function RunAsLoggedInUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${EXE}"'
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${DEPLOY_DIR}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The working folder of the shortcut is the install folder, set by SetOutPath above.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as Apps & features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The user's settings under Software\Pelliton are never touched: a later install finds them.
Section "Uninstall"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
SectionEnd

!delfile "${UNINSTALL_LIST}"

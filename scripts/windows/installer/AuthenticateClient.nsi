; The Windows installer of both programs, built by scripts/windows/package.sh with Debian's NSIS:
;   makensis -DVERSION=1.0.0 -DPUBLISHER=... -DDIST=<folder of the .exe files> -DICON=<.ico>
;            -DOUTFILE=... [-DSIGN=<command that signs the file named by its last argument>]
;            AuthenticateClient.nsi
; Per-machine (Program Files, for every user; the default for an administrator) or per-user
; (the user's own Programs folder), asked on a page or given as /AllUsers or /CurrentUser. The
; service's location is asked on a page, or given as /WSDL=<location> with /S, and written to the
; settings file of the install's scope: %ProgramData%\AuthenticateClient\settings.ini for every
; user, %APPDATA%\AuthenticateClient\settings.ini for one. The uninstaller removes all it added.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user  ; raised by MultiUser to what the chosen scope needs
SetCompressor /SOLID lzma

!define PRODUCT "Authenticate Client"
!define KEY "AuthenticateClient"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"
!define SETTINGS_DIR "${KEY}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

Var Location        ; the service's WSDL location, from /WSDL= or the page
Var LocationField

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
Page custom LocationPage LocationPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString LocationTitle ${LANG_ENGLISH} "The service"
LangString LocationTitle ${LANG_SIMPCHINESE} "认证服务"
LangString LocationSubtitle ${LANG_ENGLISH} "Where the programs find the UserAuth service."
LangString LocationSubtitle ${LANG_SIMPCHINESE} "程序在哪里找到 UserAuth 服务。"
LangString LocationText ${LANG_ENGLISH} "The location of the service's WSDL document: an http or https address (http://server/Authenticate.asmx?wsdl) or a file. It is written to the settings of this installation; left empty, each program is given it on its command line."
LangString LocationText ${LANG_SIMPCHINESE} "服务的 WSDL 文档位置：http 或 https 地址（http://server/Authenticate.asmx?wsdl）或文件。它写入本次安装的设置；留空时，在每个程序的命令行上给出。"

Function .onInit
  !insertmacro MULTIUSER_INIT
  Call ReadLocationOption
FunctionEnd

; $Location from /WSDL=<location> on the command line: up to the next space, or in quotes,
; "/WSDL=<location>" or /WSDL="<location>" (NSIS's own GetOptions would cut it at the first "/"
; inside).
Function ReadLocationOption
  ${GetParameters} $R0
  StrCpy $Location ""
  StrLen $R1 $R0
  StrCpy $R2 0
  ${DoWhile} $R2 < $R1
    StrCpy $R3 $R0 6 $R2
    ${If} $R3 == "/WSDL="
      StrCpy $R4 " "
      ${If} $R2 > 0
        IntOp $R5 $R2 - 1
        StrCpy $R5 $R0 1 $R5
        StrCmp $R5 '"' 0 +2
          StrCpy $R4 '"'
      ${EndIf}
      IntOp $R2 $R2 + 6
      StrCpy $R6 $R0 "" $R2
      StrCpy $R9 $R6 1
      ${If} $R9 == '"'
        StrCpy $R4 '"'
        StrCpy $R6 $R6 "" 1
      ${EndIf}
      StrLen $R7 $R6
      StrCpy $R8 0
      ${DoWhile} $R8 < $R7
        StrCpy $R9 $R6 1 $R8
        ${IfThen} $R9 == $R4 ${|} ${Break} ${|}
        IntOp $R8 $R8 + 1
      ${Loop}
      StrCpy $Location $R6 $R8
      ${Break}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Function LocationPage
  !insertmacro MUI_HEADER_TEXT "$(LocationTitle)" "$(LocationSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 36u "$(LocationText)"
  Pop $0
  ${NSD_CreateText} 0 42u 100% 12u "$Location"
  Pop $LocationField
  nsDialogs::Show
FunctionEnd

Function LocationPageLeave
  ${NSD_GetText} $LocationField $Location
FunctionEnd

; The settings folder of the install's scope ($APPDATA follows SetShellVarContext: ProgramData
; for every user, the roaming folder for one).
!macro SettingsFile VAR
  StrCpy ${VAR} "$APPDATA\${SETTINGS_DIR}\settings.ini"
!macroend

; Writes the settings file anew in UTF-8: [Service] with the location.
Function WriteSettings
  !insertmacro SettingsFile $0
  CreateDirectory "$APPDATA\${SETTINGS_DIR}"
  ; The location in UTF-8 ($2 bytes with the closing zero, at $3).
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r9, i -1, p 0, i 0, p 0, p 0) i .r2'
  System::Alloc $2
  Pop $3
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r9, i -1, p r3, i r2, p 0, p 0)'
  IntOp $2 $2 - 1
  ClearErrors
  FileOpen $4 $0 w
  ${If} ${Errors}
    System::Free $3
    Abort "The settings file $0 cannot be written."
  ${EndIf}
  FileWrite $4 "[Service]$\r$\nWSDLLocation="
  System::Call 'kernel32::WriteFile(p r4, p r3, i r2, *i .r5, p 0) i .r6'
  FileWrite $4 "$\r$\n"
  FileClose $4
  System::Free $3
  ${If} $6 == 0
    Abort "The settings file $0 cannot be written."
  ${EndIf}
FunctionEnd

Section "Programs" Programs
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${DIST}\Project1.exe"
  File "${DIST}\userauth.exe"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Project1.exe" "" "$INSTDIR\Project1.exe" 0

  ; A settings file that was there before the install is the administrator's: a new location is
  ; written into it (its other settings stay), and the uninstaller leaves it.
  ${If} $Location != ""
    !insertmacro SettingsFile $0
    ${If} ${FileExists} $0
      WriteINIStr $0 "Service" "WSDLLocation" $Location
    ${Else}
      StrCpy $9 $Location
      Call WriteSettings
      WriteRegStr SHCTX "${UNINSTALL_KEY}" "SettingsFile" $0
    ${EndIf}
  ${EndIf}

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\Project1.exe$\",0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" $MultiUser.InstallMode
  StrCpy $1 "$\"$INSTDIR\Uninstall.exe$\" /$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" $1
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$1 /S"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "SettingsFile"
  ${If} $0 != ""
    Delete $0
    RMDir "$APPDATA\${SETTINGS_DIR}"  ; only when empty
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\Project1.exe"
  Delete "$INSTDIR\userauth.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

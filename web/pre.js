// Runs before the game starts: the folder of saved files lives in the browser's storage and is
// read back in before main, so the store opens what the last visit wrote.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dir = '/brevo';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('brevo-saved-files');
  FS.syncfs(true, function (err) {
    if (err) console.error('brevo: the saved files could not be read from the browser: ' + err);
    removeRunDependency('brevo-saved-files');
  });
});
// Command-line options from the page's address: ?bot=1 lets the bot play, ?levels=1-3 chooses its
// levels, ?fps=1 shows the frame-time read-out.
Module.arguments = Module.arguments || (function () {
  const q = new URLSearchParams(window.location.search);
  const args = ['--data-dir', '/brevo'];
  if (q.get('bot') === '1') {
    args.push('--autoplay');
    if (/^\d+-\d+$/.test(q.get('levels') || '')) args.push('--levels', q.get('levels'));
  }
  if (q.get('fps') === '1') args.push('--show-fps');
  if (q.get('seed')) args.push('--seed', q.get('seed'));
  return args;
})();

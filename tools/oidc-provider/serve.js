// The account end-to-end test's identity provider: node serve.js <cert.pem> <key.pem>.
// It serves on an ephemeral 127.0.0.1 port over TLS with the test's certificate, prints
// "ready <issuer>" and runs until it is ended. One public native client ("velmora",
// PKCE, the desktop loopback redirect) and the provider's development sign-in and
// consent forms; beside them the sign-in ticket endpoint the game server takes.
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import Provider from 'oidc-provider';

const [certFile, keyFile] = process.argv.slice(2);
const server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) });

server.listen(0, '127.0.0.1', async () => {
  const issuer = `https://localhost:${server.address().port}`;
  const { privateKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
  const provider = new Provider(issuer, {
    clients: [{
      client_id: 'velmora',
      application_type: 'native',
      token_endpoint_auth_method: 'none',
      redirect_uris: ['http://127.0.0.1:17545/callback'],
      grant_types: ['authorization_code'],
      response_types: ['code'],
    }],
    jwks: { keys: [privateKey.export({ format: 'jwk' })] },
    cookies: { keys: [crypto.randomBytes(32).toString('hex')] },
    pkce: { required: () => true },
    findAccount: async (ctx, id) => ({ accountId: id, claims: async () => ({ sub: id }) }),
  });
  const provide = provider.callback();
  server.on('request', async (request, response) => {
    if (request.method === 'POST' && request.url === '/nakama/ticket') {
      // The access token must be one this provider issued and still knows.
      const bearer = (request.headers.authorization || '').replace(/^Bearer /, '');
      const token = bearer ? await provider.AccessToken.find(bearer) : undefined;
      if (!token) {
        response.writeHead(401, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
        response.end('{"error":"unauthorized"}');
        return;
      }
      const expires = new Date(Date.now() + 30000).toISOString().replace(/\.\d{3}Z$/, 'Z');
      response.writeHead(201, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
      response.end(JSON.stringify({
        ticket: `ticket-${crypto.randomBytes(24).toString('base64url')}`, app_id: 'velmora', expires_at: expires,
      }));
      return;
    }
    provide(request, response);
  });
  process.stdout.write(`ready ${issuer}\n`);
});
